// The materials form's window over its logic, offscreen.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/materiaux.h"
#include "platform/dialogs.h"
#include "platform/machineio.h"
#include "platform/progfolder.h"
#include "ui/materiaux/materiaux_form.h"
#include "ui/materiaux/materiaux_window.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// A port that counts every use, a read included.
class PortCompte : public vx::io::RecordingMachine {
public:
    bool out(int address, std::uint8_t value) override {
        ++appels;
        return RecordingMachine::out(address, value);
    }
    std::optional<std::uint8_t> in(int address) override {
        ++appels;
        return RecordingMachine::in(address);
    }
    int appels = 0;
};

class FenetreMateriaux : public QObject {
    Q_OBJECT
public:
    vx::ScriptedDialogs dialogs;
    vx::ScopedDialogs scope{&dialogs};
    QTemporaryDir tmp;

private slots:
    void init() {
        vx::resetForms();
        vx::folder::setProgram(tmp.path());
        QFile f(tmp.filePath(QStringLiteral("MATERIAUX.RES")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Blanc 20kg;42;2;65;6;50;100;300;1,2;0,8;\r\nBleu;40;2;70;8;40;100;305;1;2;\r\n");
        f.close();
        vx::config().Timer_Chauffe = 250;
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        m[QStringLiteral("HScroll11")].setRange(1, 250);
        m[QStringLiteral("HScroll11")].setValue(125);
        m[QStringLiteral("HScroll1")].setRange(1, 10);
        m[QStringLiteral("HScroll1")].setValue(5);
    }
    void cleanup() {
        vx::resetForms();
        vx::folder::setProgram(QString());
    }

    void opensAsAToolOfTheDesignedSize() {
        vx::materiaux::MateriauxWindow w;
        w.load();
        QCOMPARE(w.windowTitle(), QStringLiteral("Gestion des Materiaux"));
        QVERIFY(w.windowFlags() & Qt::Tool);
        QCOMPARE(w.width(), 11970 / 15);
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        QVERIFY(grille);
        QCOMPARE(grille->model()->rowCount(), 2);
        QCOMPARE(grille->columnWidth(1), 3110 / 15);
    }

    void aPressOnACellOpensTheEditBoxAndTheRowIsSelected() {
        vx::materiaux::MateriauxWindow w;
        w.load();
        w.show();
        auto* grille = qobject_cast<QTableView*>(w.widget(QStringLiteral("Grille")));
        const QRect r = grille->visualRect(grille->model()->index(1, 1));
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, r.center());
        vx::FormModel& f = vx::form(QStringLiteral("MATERIAUX"));
        QCOMPARE(f[QStringLiteral("Text5")].text(), QStringLiteral("2"));
        auto* edit = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("txtEditPunti")));
        QVERIFY(edit && !edit->isHidden());
        QCOMPARE(edit->text(), QStringLiteral("Bleu"));
        // The close box saves and closes.
        QVERIFY(w.close());
        QVERIFY(vx::materiaux::MateriauxForm::instance()->closed());
    }

    void closingTheWindowTouchesNoPort() {
        // A port that is not there: the close neither reads nor writes it,
        // and says nothing of it.
        PortCompte port;
        port.portOpen = false;
        vx::io::setPort(&port);
        vx::io::setBoard(&port);
        dialogs.shown.clear();
        {
            vx::materiaux::MateriauxWindow w;
            w.load();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.close());
            QVERIFY(vx::materiaux::MateriauxForm::instance()->closed());
        }
        QCOMPARE(port.appels, 0);
        QVERIFY(port.writes.empty());
        QVERIFY(dialogs.shown.empty());
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
    }
};

QTEST_MAIN(FenetreMateriaux)
#include "window_test.moc"
