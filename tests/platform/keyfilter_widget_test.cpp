// The key filter on a real QLineEdit: dropped keys, replaced keys, Backspace,
// and the note of a key that a whole-number box refuses.
#include "platform/keyfilters.h"

#include <QLineEdit>
#include <QToolTip>
#include <QtTest>

class KeyFilterWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void decimalFieldTurnsPointIntoCommaAndDropsLetters() {
        QLineEdit edit;
        vx::keys::KeyFilter::install(&edit, [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifDecimal(k, &box, false);
        });
        QTest::keyClicks(&edit, QStringLiteral("1a2.5.-x"));
        QCOMPARE(edit.text(), QStringLiteral("12,5"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12,"));
        QTest::keyClick(&edit, Qt::Key_Left);   // navigation keys are not filtered
        QTest::keyClicks(&edit, QStringLiteral("7"));
        QCOMPARE(edit.text(), QStringLiteral("127,"));
    }

    void exponentFieldUpperCasesTheE() {
        QLineEdit edit;
        vx::keys::KeyFilter::install(&edit, [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::numericKeyFilter(k, box, true);
        });
        QTest::keyClicks(&edit, QStringLiteral("-1,5e-3e,"));
        QCOMPARE(edit.text(), QStringLiteral("-1,5E-3"));
    }

    void selectionIsSeenByTheFilter() {
        QLineEdit edit;
        edit.setText(QStringLiteral("-12"));
        vx::keys::KeyFilter::install(&edit, [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifInteger(k, &box, true);
        });
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, QStringLiteral("-"));
        QCOMPARE(edit.text(), QStringLiteral("-12"));
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("-4"));
        QCOMPARE(edit.text(), QStringLiteral("-4"));
    }

    // A whole-number box never drops a typed character silently: "2,5"
    // stays "25" on screen, and the refused comma is said beside the box.
    // A key passed, or a key refused by another rule, brings no
    // whole-number note.
    void aRefusedKeyOfAWholeNumberBoxIsSignalled() {
        vx::keys::setNoteEntiers([] { return QStringLiteral("nombres entiers seulement"); });
        QWidget fenetre;
        auto* entier = new QLineEdit(&fenetre);
        auto* decimal = new QLineEdit(&fenetre);
        decimal->move(0, 40);
        vx::keys::KeyFilter::install(entier, [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifInteger(k, &box, false);
        });
        vx::keys::KeyFilter::install(decimal, [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifDecimal(k, &box, false);
        });
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        struct Cas {
            QLineEdit* box;
            QString keys;
            bool note;
        };
        const Cas cas[] = {{entier, QStringLiteral("2"), false},
                           {entier, QStringLiteral(","), true},
                           {entier, QStringLiteral("."), true},
                           {entier, QStringLiteral("-"), true},
                           {decimal, QStringLiteral("a"), false}};
        for (const Cas& c : cas) {
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            const vx::keys::RefusEntier refus;
            QTest::keyClicks(c.box, c.keys);
            QCOMPARE(refus.refuse(), c.note);
            if (c.note) {
                QTRY_VERIFY(QToolTip::isVisible());
                QCOMPARE(QToolTip::text(), QStringLiteral("nombres entiers seulement"));
            } else {
                QVERIFY(!QToolTip::isVisible());
            }
        }
        QTest::keyClicks(entier, QStringLiteral("5"));
        QCOMPARE(entier->text(), QStringLiteral("25"));
        vx::keys::setNoteEntiers(nullptr);
    }
};

QTEST_MAIN(KeyFilterWidgetTest)
#include "keyfilter_widget_test.moc"
