// The widgets of the block form's material, heat and speed panel follow
// their model both ways.
#include "core/config.h"
#include "core/formmodel.h"
#include "platform/dialogs.h"
#include "ui/block/bloc_materiau.h"
#include "ui/block/bloc_model.h"
#include "ui/block/panneau_materiau_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// Moves the scroll bars, buttons and lists from code and checks the model, and changes the model
// and checks the widgets. The forms are global, so init resets them and sets the main window's
// ranges before each test, and cleanup resets them again after it. Each test builds its own
// widgets and finds the inner ones by object name.
class PanneauWidget : public QObject {
    Q_OBJECT
private slots:
    void init() {
        vx::resetForms();
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll1")].setRange(1, 10);
    }
    void cleanup() { vx::resetForms(); }

public:
    // No message box may wait for a click here.
    vx::ScriptedDialogs dialogs;
    // Declared after dialogs, whose address it takes: members are destroyed in reverse order, so
    // the pointer stays valid.
    vx::ScopedDialogs scope{&dialogs};

private slots:

    void barsAndButtonsDriveTheModel() {
        vx::bloc::CadreChauffeVitesse cadre;
        vx::FormModel& f = vx::bloc::blocForm();
        auto* vitesse = cadre.findChild<QScrollBar*>(QStringLiteral("HScroll8"));
        auto* chauffe = cadre.findChild<QScrollBar*>(QStringLiteral("HScroll9"));
        QVERIFY(vitesse && chauffe);
        vitesse->setValue(6);
        QCOMPARE(f[QStringLiteral("HScroll8")].value(), 6);
        QCOMPARE(f[QStringLiteral("INdice2")].text(), QStringLiteral("6"));
        QCOMPARE(vx::form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].value(), 6);
        chauffe->setValue(125);
        QCOMPARE(cadre.findChild<QLabel*>(QStringLiteral("Indice"))->text(), QStringLiteral("50"));

        auto* fixe = cadre.findChild<QPushButton*>(QStringLiteral("Heat(0)"));
        auto* auto_ = cadre.findChild<QPushButton*>(QStringLiteral("Heat(1)"));
        QVERIFY(fixe && auto_);
        // isHidden, not isVisible: the panel is never shown, so isVisible would be false for both
        // buttons.
        QVERIFY(!fixe->isHidden());
        QVERIFY(auto_->isHidden());
        fixe->click();
        QVERIFY(fixe->isHidden());
        QVERIFY(!auto_->isHidden());
        auto_->click();
        QVERIFY(!fixe->isHidden());

        // The bar stands at 6, so landing on 10 shows a jump to the maximum, not a single step.
        f[QStringLiteral("HScroll8")].setRange(1, 10);
        cadre.findChild<QPushButton*>(QStringLiteral("Command11(2)"))->click();
        QCOMPARE(vitesse->value(), 10);
    }

    void listsFollowTheirItems() {
        QWidget w;
        QComboBox* c2 = vx::bloc::creeCombo2(&w);
        // Declared after w, its parent, so it is destroyed first; the other way round w would
        // delete an object that lives on the stack.
        vx::bloc::CadreChauffeVitesse cadre(&w);
        auto* c3 = cadre.findChild<QComboBox*>(QStringLiteral("Combo3"));
        QVERIFY(c3);
        vx::bloc::Bloc(vx::bloc::blocForm()).setEtat(QStringLiteral("1"));
        vx::bloc::Charge_Combo_Materiaux({QStringLiteral("Mousse;40;2;80;8;150;0;0;0;0;")},
                                         &vx::bloc::blocForm()[QStringLiteral("Combo2")],
                                         &vx::bloc::blocForm()[QStringLiteral("Combo3")], nullptr);
        QCOMPARE(c2->count(), 2);
        // Widget indexes count from 0 and one entry precedes the materials, so 1 is Mousse. The
        // choice reaches the other list and brings the sixth field, 150.
        c2->setCurrentIndex(1);
        QCOMPARE(c3->currentIndex(), 1);
        QCOMPARE(vx::bloc::blocForm()[QStringLiteral("Text40(4)")].text(), QStringLiteral("150"));
    }
};

// With Qt Widgets in the build this creates the QApplication that the widgets need.
QTEST_MAIN(PanneauWidget)
#include "widget_test.moc"
