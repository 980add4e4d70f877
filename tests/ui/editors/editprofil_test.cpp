// The profile editor form: loaded from the root chart, "&Maj" sends the
// points back and closes it.
#include "ui/editors/editprofil.h"
#include "app/wingfields.h"
#include "ui/editors/pointeditorwidget.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QtTest>

using namespace vx;

class EditProfilTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheRootChartAndMajSendsItBack();
    void changedPointsAreAskedAboutOnEveryWayOut();
};

void EditProfilTest::loadsTheRootChartAndMajSendsItBack() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    resetForms();
    resetCharts();
    vx::initMainFields();
    form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).setText(QStringLiteral("ROOT.DAT"));
    g().Graphique_Courant = QStringLiteral("MSChart1");
    PointTable t(3, 2);
    t.set(1, 1, QStringLiteral("1")); t.set(1, 2, QStringLiteral("0"));
    t.set(2, 1, QStringLiteral("0")); t.set(2, 2, QStringLiteral("0,061234567"));
    t.set(3, 1, QStringLiteral("0,5")); t.set(3, 2, QStringLiteral("-0,04"));
    geometry::Data_Emplanture() = t;   // the profile as the main window loaded it
    rootChart().setChartData(t);
    rootChart().setVisible(true);

    editors::EditProfilForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    const tools::PointEditor& e = f.model().editor();
    QCOMPARE(e.Label1, QStringLiteral("ROOT.DAT"));
    QCOMPARE(e.Nb_Points, 3);
    QCOMPARE(e.Grille[2][2], QStringLiteral("0,0612346"));   // Y rounded to seven decimals
    QCOMPARE(e.HScroll3Max, 3);

    f.action(QStringLiteral("IM_Maj"))->trigger();
    QVERIFY(!f.isVisible());
    QCOMPARE(rootChart().cell(2, 2), QStringLiteral("0,0612346"));
    QCOMPARE(rootChart().cell(3, 1), QStringLiteral("0,5000000"));
}

// Points changed in the grid show "*" in the title; Esc, the close box and
// "&Quitter" then ask Save / Discard / Cancel: Cancel (Esc's answer) keeps
// the editor open with its points, Discard closes it.
void EditProfilTest::changedPointsAreAskedAboutOnEveryWayOut() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    resetForms();
    resetCharts();
    vx::initMainFields();
    form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).setText(QStringLiteral("ROOT.DAT"));
    g().Graphique_Courant = QStringLiteral("MSChart1");
    PointTable t(3, 2);
    t.set(1, 1, QStringLiteral("1")); t.set(1, 2, QStringLiteral("0"));
    t.set(2, 1, QStringLiteral("0")); t.set(2, 2, QStringLiteral("0,06"));
    t.set(3, 1, QStringLiteral("0,5")); t.set(3, 2, QStringLiteral("-0,04"));
    geometry::Data_Emplanture() = t;   // the profile as the main window loaded it
    rootChart().setChartData(t);
    rootChart().setVisible(true);
    editors::EditProfilForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    QVERIFY(!f.model().modifie());
    QVERIFY(!f.windowTitle().startsWith(u'*'));

    tools::PointEditor& e = f.model().editor();
    e.grilleMouseDown(2, 2);
    e.grilleMouseUp();
    e.txtEditPunti.clear();
    for (char ch : std::string("0.08")) e.typeKey(ch);
    e.typeKey(13);
    QVERIFY(f.model().modifie());
    QTRY_VERIFY(f.windowTitle().startsWith(u'*'));

    auto questions = [&] {
        int n = 0;
        for (const auto& s : d.shown) n += s.buttons == int(Buttons::YesNoCancel);
        return n;
    };
    QTest::keyClick(&f, Qt::Key_Escape);   // no answer given: Cancel, as Esc on the question
    QVERIFY(f.isVisible());
    d.answers = {answer::Cancel};
    QVERIFY(!f.close());
    d.answers = {answer::Cancel};
    f.action(QStringLiteral("IM_QUIT"))->trigger();
    QVERIFY(f.isVisible());
    QCOMPARE(questions(), 3);
    QVERIFY(f.model().modifie());
    d.answers = {answer::No};
    QVERIFY(f.close());
    QCOMPARE(questions(), 4);
    QCOMPARE(rootChart().cell(2, 2), QStringLiteral("0,06"));   // nothing sent
}

QTEST_MAIN(EditProfilTest)
#include "editprofil_test.moc"
