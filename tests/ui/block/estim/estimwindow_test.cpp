// The estimates window over its model: the locked boxes show the model's
// texts, "Calc" fills them and enables "Valider ces Données", "+" changes the
// suggestion, "Valider" writes back and closes, "&Quitter" writes nothing.
#include "ui/block/estim/estimwindow.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "platform/dialogs.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace vx;

// QtTest runs each private slot as a test, except init(), which it calls before every one of them.
// Both tests therefore start from the same models, whatever the other has written.
class EstimWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void calcPlusAndValider();
    void quitWritesNothing();
};

namespace {

// Stands in for the real computation: it calls the progress callback once with 100 and hands back
// 12000 at once. The texts the tests expect then depend only on this figure and on the models
// filled in init().
drive::Estimations::Calcul douzeMille() {
    return [](const std::function<void(double)>& p) -> std::optional<drive::EstimationRun> {
        p(100);
        return drive::EstimationRun{12000, 12000, 0, {}};
    };
}

} // namespace

// The models and the configuration are global. Without the reset, the 6 and the checked
// Togglebutton3 that "Valider" writes in the first test would still be there when the second one
// checks that nothing was written.
void EstimWindowTest::init() {
    resetForms();
    auto& c = config();
    c = Config_Machine{};
    c.X1.mm = 0.0125;
    c.Y1.mm = 0.0125;
    c.V_Max = 6;
    g().Mode_USB = 0;
    auto& bloc = form(QStringLiteral("BLOC"));
    bloc[QStringLiteral("Combo3")].setText(QStringLiteral("Dur ;30;2;61;8;20;100;300;0,5;1,5;"));
    bloc[QStringLiteral("HScroll8")].setValue(5);
    bloc[QStringLiteral("HScroll9")].setRange(1, 250);
    bloc[QStringLiteral("Indice")].setCaption(QStringLiteral("40"));
    auto& m = form(QStringLiteral("Main"));
    m[QStringLiteral("Text2")].setText(QStringLiteral("250"));
    m[QStringLiteral("Text3")].setText(QStringLiteral("200"));
    m[QStringLiteral("HScroll1")].setValue(5);
}

void EstimWindowTest::calcPlusAndValider() {
    EstimWindow w(douzeMille());
    QCOMPARE(w.windowTitle(), QStringLiteral("ESTIMATIONS de la DECOUPE"));
    QCOMPARE(w.size(), QSize(605, 408));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.boite(12)->text(), QStringLiteral("250"));
    QVERIFY(w.boite(12)->isReadOnly());
    auto* valider = w.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* calc = w.findChild<QPushButton*>(QStringLiteral("Command2"));
    auto* plus = w.findChild<QPushButton*>(QStringLiteral("Command3(0)"));
    // Checked before the first use: findChild() gives null for a name it does not find, and
    // QVERIFY leaves the test at once when it fails.
    QVERIFY(valider && calc && plus);
    QVERIFY(!valider->isEnabled());
    // isVisible() is false for every child of a window that is not shown, so this check means
    // something only after w.show().
    QVERIFY(!w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isVisible());

    QTest::mouseClick(calc, Qt::LeftButton);
    QCOMPARE(w.boite(10)->text(), QStringLiteral("12000"));
    QCOMPARE(w.boite(0)->text(), QStringLiteral("00:40"));
    QCOMPARE(w.boite(8)->text(), QStringLiteral("45,50"));
    QVERIFY(valider->isEnabled());
    // A picture of the form, when asked for (to look at it).
    if (qEnvironmentVariableIsSet("VX_ESTIM_PICTURE")) w.grab().save(qEnvironmentVariable("VX_ESTIM_PICTURE"));

    QTest::mouseClick(plus, Qt::LeftButton);
    QCOMPARE(w.boite(7)->text(), QStringLiteral("6"));
    // The time follows the inverse of the value "+" raised from 5 to 6: 40 s x 5 / 6 = 33.3, shown
    // as 00:33.
    QCOMPARE(w.boite(9)->text(), QStringLiteral("00:33"));

    QTest::mouseClick(valider, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(form(QStringLiteral("BLOC"))[QStringLiteral("HScroll8")].value(), 6);
    QCOMPARE(form(QStringLiteral("Main"))[QStringLiteral("Text28")].text(), QStringLiteral("1"));
    QVERIFY(form(QStringLiteral("Main"))[QStringLiteral("Togglebutton3")].checked());
}

void EstimWindowTest::quitWritesNothing() {
    EstimWindow w(douzeMille());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // "Calc" comes first so that there are results to write; quitting an untouched window would
    // prove little.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    auto* menu = w.findChild<QMenuBar*>();
    QVERIFY(menu);
    QAction* quitter = menu->actions().value(0);
    QCOMPARE(quitter->objectName(), QStringLiteral("IM_Quit"));
    quitter->trigger();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(form(QStringLiteral("BLOC"))[QStringLiteral("HScroll8")].value(), 5);
    QVERIFY(!form(QStringLiteral("Main"))[QStringLiteral("Togglebutton3")].checked());
}

// QTEST_MAIN supplies main() with the application object that widgets need. The Q_OBJECT class
// lives in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(EstimWindowTest)
#include "estimwindow_test.moc"
