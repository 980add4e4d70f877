// The key filter on a real QLineEdit: dropped keys, replaced keys, Backspace,
// and the note of a key that a whole-number box refuses; the editing keys
// and the paste, on the real box and on the box as data (the probe's), which
// must end alike.
#include "platform/keyfilters.h"
#include "platform/saisie.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QGuiApplication>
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

    // A whole-number box never drops a typed character silently: the comma
    // of "2,5" is said beside the box, and its decimal refused with it, so
    // that the box never reads 25.
    // A key refused by another rule brings the note of numbers instead; a
    // key passed brings none.
    void aRefusedKeyOfAWholeNumberBoxIsSignalled() {
        vx::keys::setNoteEntiers([] { return QStringLiteral("nombres entiers seulement"); });
        vx::keys::setNoteNombres([] { return QStringLiteral("nombres seulement"); });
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
            bool entier;
            const char* note;
        };
        const Cas cas[] = {{entier, QStringLiteral("2"), false, nullptr},
                           {entier, QStringLiteral(","), true, "nombres entiers seulement"},
                           {entier, QStringLiteral("."), true, "nombres entiers seulement"},
                           {entier, QStringLiteral("-"), true, "nombres entiers seulement"},
                           {decimal, QStringLiteral("a"), false, "nombres seulement"},
                           {decimal, QStringLiteral("5"), false, nullptr}};
        for (const Cas& c : cas) {
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            const vx::keys::RefusEntier refus;
            QTest::keyClicks(c.box, c.keys);
            QCOMPARE(refus.refuse(), c.entier);
            if (c.note) {
                QTRY_VERIFY(QToolTip::isVisible());
                QCOMPARE(QToolTip::text(), QString::fromUtf8(c.note));
            } else {
                QVERIFY(!QToolTip::isVisible());
            }
        }
        QTest::keyClicks(entier, QStringLiteral("5"));
        QCOMPARE(entier->text(), QStringLiteral("2"));
        QTest::keyClick(entier, Qt::Key_End);   // the entry goes on: digits pass again
        QTest::keyClicks(entier, QStringLiteral("5"));
        QCOMPARE(entier->text(), QStringLiteral("25"));
        vx::keys::setNoteEntiers(nullptr);
        vx::keys::setNoteNombres(nullptr);
    }

    // A paste by the box's context menu or a drop goes through the filter too.
    void menuPasteAndDropAreFiltered() {
        QWidget fenetre;
        auto* edit = new QLineEdit(&fenetre);
        vx::keys::KeyFilter::install(edit, [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifInteger(k, &box, false);
        });
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        edit->setText(QStringLiteral("7"));
        edit->end(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("1,5x"));
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(edit, &menuEvent);
        QMenu* menu = edit->findChild<QMenu*>();
        QVERIFY(menu);
        QAction* coller = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().endsWith(QStringLiteral("\tCtrl+V"))) coller = a;
        QVERIFY(coller);
        coller->trigger();
        QCOMPARE(edit->text(), QStringLiteral("71"));   // the comma, its decimal and the letter refused
        menu->close();

        QMimeData donnees;
        donnees.setText(QStringLiteral("2a3"));
        QDragEnterEvent entree(QPoint(1, edit->height() / 2), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &entree);
        QDropEvent depot(QPointF(1, edit->height() / 2.0), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &depot);
        QCOMPARE(edit->text(), QStringLiteral("2371"));
    }

    // The same keys on a real box and on the box as data: the same text, the
    // same caret, the same characters refused. Each case starts as a box
    // entered with Tab (its text all selected).
    void editingKeysPassAndPastesAreFiltered() {
        const vx::keys::FilterFn entier = [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifInteger(k, &box, false);
        };
        const vx::keys::FilterFn decimal = [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::verifDecimal(k, &box, true);
        };
        const vx::keys::FilterFn grille = [](std::int16_t k, const vx::TextBoxRef& box) {
            return vx::keys::numericKeyFilter(k, box, true, u',');
        };
        struct Cas {
            const vx::keys::FilterFn* filtre;
            const char* avant;
            const char* touches;
            const char* apres;
            int refuses;
        };
        const Cas cas[] = {
            {&entier, "100", "{click}{ctrl+a}150", "150", 0},      // Ctrl+A then digits replaces
            {&entier, "6", "{click}{ctrl+a}5", "5", 0},
            {&entier, "20", "{click}{home}4", "420", 0},           // a click then a key inserts
            {&entier, "20", "{click}4", "204", 0},
            {&entier, "5", "{click}{end}{backspace}", "", 0},      // the box may be empty
            {&entier, "5", "{click}{end}{backspace}4", "4", 0},
            {&entier, "100", "{click}{ctrl+a}150{ctrl+z}", "100", 0},
            {&entier, "123", "{click}{home}{delete}", "23", 0},
            {&entier, "123", "{click}{left}{left}9", "1923", 0},
            {&entier, "123", "{click}{home}{right}{backspace}", "23", 0},
            {&entier, "7", "{ctrl+v:12a}", "12", 1},               // a paste through the filter
            {&entier, "7", "{click}{ctrl+v:2,5}", "72", 2},        // "2,5" is never 25
            {&entier, "1", "2,5", "2", 2},
            {&entier, "1", "2,{backspace}5", "5", 1},
            {&entier, "100", "{click}{ctrl+a}{ctrl+v:abc}", "100", 3},
            {&decimal, "1", "2.5", "2,5", 0},
            {&decimal, "1", "{ctrl+v:-3.5x}", "-3,5", 1},
            {&decimal, "1", "{ctrl+v:1,2,3}", "1,23", 1},
            {&decimal, "4", "{click}{backspace}.5", ",5", 0},
            {&grille, "0,5", "0.31", "0,31", 0},                   // "." is the grid's separator
            {&grille, "0,5", "{ctrl+v:0.05}", "0,05", 0},
        };
        QWidget fenetre;
        auto* edit = new QLineEdit(&fenetre);
        const vx::keys::FilterFn* filtreCourant = nullptr;
        vx::keys::KeyFilter::install(edit, [&filtreCourant](std::int16_t k, const vx::TextBoxRef& box) {
            return (*filtreCourant)(k, box);
        });
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        edit->setFocus();
        for (const Cas& c : cas) {
            const QString nom = QStringLiteral("%1 on %2").arg(QLatin1String(c.touches), QLatin1String(c.avant));
            filtreCourant = c.filtre;
            // The box as data.
            vx::keys::BoiteSaisie data(QString::fromUtf8(c.avant));
            int refusData = 0;
            QString erreur;
            const auto touches = vx::keys::touches(QString::fromUtf8(c.touches), &erreur);
            QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
            for (const auto& t : touches) refusData += data.frappe(t, *c.filtre).refuses;
            // The real box, entered with Tab.
            edit->setText(QString::fromUtf8(c.avant));
            edit->selectAll();
            for (const auto& t : touches) {
                if (t.clic) {
                    edit->deselect();
                    edit->end(false);
                } else if (!t.colle.isEmpty()) {
                    QGuiApplication::clipboard()->setText(t.colle);
                    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                } else if (t.mods == Qt::NoModifier && t.text.size() == 1 && t.text[0].isPrint()) {
                    QTest::keyClicks(edit, t.text);
                } else {
                    QTest::keyClick(edit, Qt::Key(t.key), t.mods);
                }
            }
            QCOMPARE(edit->text(), QString::fromUtf8(c.apres));
            QCOMPARE(data.text(), QString::fromUtf8(c.apres));
            QCOMPARE(data.curseur(), edit->cursorPosition());
            QVERIFY2(refusData == c.refuses, qPrintable(nom));
        }
    }
};

QTEST_MAIN(KeyFilterWidgetTest)
#include "keyfilter_widget_test.moc"
