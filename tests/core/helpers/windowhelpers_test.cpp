// The forms' shared helpers: file dialog, file name, top-most window, cursor,
// percentage, separators and the point grids' key filter.
#include "core/windowhelpers.h"
#include "ui/common/widgethelpers.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "platform/textbox.h"
#include "platform/vxerror.h"

#include <QDir>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows, and
// the slot of the same name without that ending runs once per row.
class WindowHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void dialogueFichierOffersPatternAndAllFiles() {
        QTemporaryDir home, other;
        vx::folder::setProgram(home.path());
        // With no current folder, the first dialog has to start in the program folder.
        vx::folder::setCurrent(QString());
        vx::ScriptedDialogs d;
        // Declared after d, so it is destroyed first and never outlives the dialogs it points to.
        vx::ScopedDialogs scoped(&d);
        const QString chosen = other.filePath(QStringLiteral("aile.cvb"));
        // The answers are used in order: a full path, a cancel, then a bare name.
        d.files = {chosen, QString(), QStringLiteral("relatif.dat")};

        // The last argument picks the kind of dialog: 1 saves, 0 opens.
        QCOMPARE(vx::Dialogue_Fichier(QStringLiteral("*.cvb"), QStringLiteral("Fichiers Projets"), 1), chosen);
        QCOMPARE(d.shown[0].kind, QStringLiteral("save"));
        QCOMPARE(d.shown[0].title, QStringLiteral("Fichiers Projets"));
        QCOMPARE(d.shown[0].filters, QStringLiteral("Text Files (*.cvb);;All Files (*)"));
        QCOMPARE(d.shown[0].folder, vx::folder::program());
        // the chosen folder is where bare names are taken from now
        QCOMPARE(QDir(vx::folder::current()), QDir(other.path()));
        QCOMPARE(vx::folder::resolve(QStringLiteral("TUBE.FUS")), QDir(other.path()).filePath(QStringLiteral("TUBE.FUS")));

        // cancelled: empty text, current folder unchanged; the next dialog
        // starts where the last accepted one pointed
        QCOMPARE(vx::Dialogue_Fichier(QStringLiteral("*.dat"), QStringLiteral("Fichiers Profils"), 0), QString());
        QCOMPARE(d.shown[1].kind, QStringLiteral("open"));
        QCOMPARE(QDir(d.shown[1].folder), QDir(other.path()));
        QCOMPARE(QDir(vx::folder::current()), QDir(other.path()));

        // a bare name from the dialog lies in the folder the dialog started in
        QCOMPARE(vx::Dialogue_Fichier(QStringLiteral("*.dat"), QStringLiteral("Fichiers Profils"), 0),
                 QDir(other.path()).filePath(QStringLiteral("relatif.dat")));
        // Both folders are global; left set, they would point later tests at temporary folders
        // that are deleted when this slot ends.
        vx::folder::setCurrent(QString());
        vx::folder::setProgram(QString());
    }

    // Both slash and backslash separate folders whatever the platform, and the name starts after
    // the last of either. A path that ends in a separator has an empty name.
    void nomFichier_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << "C:\\Profils\\e205.dat" << "e205.dat";
        QTest::newRow("linux") << "/home/u/e205.dat" << "e205.dat";
        QTest::newRow("mixed") << "/home/u\\x/e.dat" << "e.dat";
        QTest::newRow("ends with separator") << "C:\\Profils\\" << "";
        QTest::newRow("bare name") << "e205.dat" << "e205.dat";
        QTest::newRow("empty") << "" << "";
    }
    void nomFichier() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(vx::Nom_Fichier(path), name);
    }

    // The result is rounded down, not to the nearest: 2/3 gives 66, and -1/3, which is -33.33,
    // gives -34 and not -33.
    void pourcentage_data() {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("pct");
        QTest::newRow("145/250") << 145 << 250 << 58;
        // Dividing first in doubles gives 0.29 * 100 = 28.999999999999996, which would round down
        // to 28.
        QTest::newRow("29/100") << 29 << 100 << 29;
        QTest::newRow("250/250") << 250 << 250 << 100;
        QTest::newRow("1/250") << 1 << 250 << 0;
        QTest::newRow("0/250") << 0 << 250 << 0;
        QTest::newRow("1/3") << 1 << 3 << 33;
        QTest::newRow("2/3") << 2 << 3 << 66;
        QTest::newRow("-1/3") << -1 << 3 << -34;
        // 2147483647 * 100 overflows a 32-bit int, so the product needs a wider type.
        QTest::newRow("big") << 2147483647 << 2147483647 << 100;
    }
    void pourcentage() {
        QFETCH(int, pos);
        QFETCH(int, max);
        QFETCH(int, pct);
        QCOMPARE(vx::Pourcentage(pos, max), pct);
    }
    void pourcentageOfSliderAndZeroMaximum() {
        QSlider s;
        s.setRange(0, 250);
        s.setValue(145);
        QCOMPARE(vx::Pourcentage(&s), 58);
        bool thrown = false;
        // The error's number is compared too, so another error would leave the flag false.
        try { vx::Pourcentage(5, 0); } catch (const vx::VxError& e) { thrown = e.number() == vx::err::DivisionByZero; }
        QVERIFY(thrown);
    }

    void separators() {
        QString dec, thou, date, time;
        vx::Get_Separateurs(dec, thou, date, time);
        QCOMPARE(dec, QStringLiteral(","));
        // For the other three separators only the length is checked, not the character.
        QCOMPARE(thou.size(), 1);
        QCOMPARE(date.size(), 1);
        QCOMPARE(time.size(), 1);
    }

    void filtreToucheNumerique() {
        vx::PlainTextBox box(QStringLiteral("1,5"));
        // The filter reads the active text box, a global pointer to this local variable, so it has
        // to be cleared before the slot returns.
        vx::setActiveTextBox(&box);
        // The filter returns the key to insert, here changed to a capital, or 0 for a refused key.
        QCOMPARE(int(vx::Filtre_Touche_Numerique('e', false)), int('E'));
        box.text_ = QStringLiteral("1,5E");
        // The caret now stands right after the E, where a minus is the sign of the exponent.
        box.start_ = 4;
        QCOMPARE(int(vx::Filtre_Touche_Numerique('-', false)), int('-'));
        // Refused because the text already has a comma; in the empty box below it is accepted.
        QCOMPARE(int(vx::Filtre_Touche_Numerique(',', true)), 0);
        // Assigning to the same variable keeps its address, so the active pointer still holds.
        box = vx::PlainTextBox(QString(), 0, 0);
        QCOMPARE(int(vx::Filtre_Touche_Numerique('-', true)), int('-'));
        QCOMPARE(int(vx::Filtre_Touche_Numerique(',', true)), int(','));
        QCOMPARE(int(vx::Filtre_Touche_Numerique('E', true)), 0);
        vx::setActiveTextBox(nullptr);
        bool thrown = false;
        try { vx::Filtre_Touche_Numerique('1', true); } catch (const vx::VxError&) { thrown = true; }
        QVERIFY(thrown);
    }

    void premierPlanKeepsPlaceAndSize() {
        QWidget w;
        w.setGeometry(120, 130, 300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Read only once the window is on screen, since the window system may have adjusted the
        // size asked for.
        const QSize size = w.size();
        // Qt hides a visible window when its flags change, so the helper has to show it again,
        // with its size kept.
        vx::Premier_Plan(&w);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w.isVisible());
        QCOMPARE(w.size(), size);
        vx::Premier_Plan(&w);   // again: nothing changes
        QVERIFY(w.isVisible());
        // The reverse case: a window that was hidden must not appear as a side effect.
        QWidget hidden;
        vx::Premier_Plan(&hidden);
        QVERIFY(!hidden.isVisible());
        vx::Premier_Plan(nullptr);
    }

    void curseurMain() {
        QPushButton b;
        vx::Curseur_Main(&b);
        QCOMPARE(b.cursor().shape(), Qt::PointingHandCursor);
    }
};

// Supplies the application object that widgets need. The moc include after it is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(WindowHelpersTest)
#include "windowhelpers_test.moc"
