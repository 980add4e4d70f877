// The former editor form: opened on its list, the pictures choose the view,
// "Avant" sends the grid to the root chart, "&Quitter" empties the counts.
#include "ui/editors/editfuselages.h"
#include "app/wingfields.h"
#include "ui/editors/pointeditorwidget.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

class EditFuselagesTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnItsListAndSendsTheFormer();
};

void EditFuselagesTest::opensOnItsListAndSendsTheFormer() {
    ScriptedDialogs d;
    ScopedDialogs scope(&d);
    resetForms();
    resetCharts();
    vx::initMainFields();
    QTemporaryDir prog;
    folder::setProgram(prog.path());
    folder::setCurrent(prog.path());
    QFile list(prog.filePath(QStringLiteral("COUPLES.REP")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Nez\r\n");
    list.close();
    QFile nez(prog.filePath(QStringLiteral("Nez.FUS")));
    QVERIFY(nez.open(QIODevice::WriteOnly));
    nez.write("0 0\r\n0.25 0.3\r\n0.5 0.4\r\n0.75 0.3\r\n1 0\r\n");
    nez.close();
    rootChart().setVisible(false);

    editors::EditFuselagesForm f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.load();
    tools::FormerDocument& m = f.model();
    QCOMPARE(f.windowTitle(), QStringLiteral("Nez.FUS"));
    QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("Nez"));
    QCOMPARE(m.editor().Nb_Points, 5);

    qobject_cast<QPushButton*>(f.control(QStringLiteral("Image6")))->click();
    QCOMPARE(m.view, tools::FormerView::Lower);
    QCOMPARE(m.editor().Grille[3][2], QStringLiteral("-0,4000000"));
    QVERIFY(f.control(QStringLiteral("zFrame1"))->isVisible());

    qobject_cast<QPushButton*>(f.control(QStringLiteral("Command10")))->click();
    QVERIFY(rootChart().isVisible());
    QCOMPARE(rootChart().cell(3, 2), QStringLiteral("-0,4000000"));
    QCOMPARE(form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).text(), QStringLiteral("Nez.FUS"));

    f.action(QStringLiteral("mnuEsci"))->trigger();
    QVERIFY(!f.isVisible());
    QCOMPARE(m.Nb_Inferieur, 0.0);
    folder::setProgram(QString());
    folder::setCurrent(QString());
}

QTEST_MAIN(EditFuselagesTest)
#include "editfuselages_test.moc"
