// The key filter on a real QLineEdit: dropped keys, replaced keys, Backspace.
#include "platform/keyfilters.h"

#include <QLineEdit>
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
};

QTEST_MAIN(KeyFilterWidgetTest)
#include "keyfilter_widget_test.moc"
