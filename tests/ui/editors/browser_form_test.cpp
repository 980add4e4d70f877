// The file browser's window: the files of the current folder by pattern,
// the preview boxes, the right button's deletion, "&Envoi" to the main
// window, and the chart pop-up entries choosing their editor.
#include "ui/editors/browserform.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "ui/common/formregistry.h"
#include "ui/main/main_windows.h"
#include "ui/editors/editprofil.h"
#include "app/wingfields.h"
#include "tools/pointeditor.h"
#include "../../naca4.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <QColor>
#include <QFileInfo>
#include <QMenu>
#include <QFile>
#include <QLineEdit>
#include <QTreeView>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the browser window and the main window's functions in one process, with scripted dialogs
// in place of real ones. Before each test, init() rebuilds the fixture: fresh form models and
// charts, three small files in a temporary folder made current, and an empty dialog record. A test
// then queues an answer or a file name, performs the user action, and compares widgets, shared
// charts and the recorded dialogs. The charts, the globals and the dialog hook are program-wide,
// so cleanup() must undo them before the next test. The folder lives as long as the test object,
// so files written by one test remain for later ones.
class BrowserWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        vx::resetForms();
        vx::resetCharts();
        vx::g().Langue = QStringLiteral("0");
        vx::folder::setProgram(qEnvironmentVariable("VX_PROGRAM_DIR"));
        QVERIFY(dir.isValid());
        // The folder must be current before a test builds a BrowserForm, because the form takes
        // its starting folder from here.
        vx::folder::setCurrent(dir.path());
        // A title line and five points, the lowest at Y -0.06, so a preview must count 5 rather
        // than 6 and show "-0,0600000" as the minimum.
        write(QStringLiteral("a.dat"), "NACA\n1.0 0.0\n0.5 0.06\n0.0 0.0\n0.5 -0.06\n1.0 0.0\n");
        // Written again for each test, as one test deletes it. The upper-case extension checks
        // that the pattern ignores case.
        write(QStringLiteral("b.DAT"), "1.0 0.0\n0.0 0.0\n");
        write(QStringLiteral("c.FUS"), "1.0 0.0\n");
        dlg.shown.clear();
        dlg.answers.clear();
        vx::setDialogs(&dlg);
    }
    void cleanup() {
        vx::setDialogs(nullptr);
        // A recorder may hold references to a test's local variables, which are gone once that
        // test returns, so it has to be dropped here.
        vx::forms::setRecorder({});
        vx::forms::clearRegistry();
        vx::resetForms();
        vx::resetCharts();
    }

    void listsPreviewsAndDeletes() {
        vx::editors::BrowserForm w;
        w.load();
        auto* list = qobject_cast<QListWidget*>(w.widget(QStringLiteral("File1")));
        // a.dat and b.DAT; c.FUS belongs to the other pattern. Loading also selects the first file
        // and previews it, without a click.
        QCOMPARE(list->count(), 2);
        QCOMPARE(w.files().selected(), QStringLiteral("a.dat"));
        QCOMPARE(qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text1")))->text(), QStringLiteral("5"));
        QCOMPARE(qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text5")))->text(), QStringLiteral("-0,0600000"));
        QCOMPARE(w.chart().rowCount(), 5);

        qobject_cast<QRadioButton*>(w.widget(QStringLiteral("Option2")))->setChecked(true);
        QCOMPARE(list->count(), 1);
        QCOMPARE(w.files().selected(), QStringLiteral("c.FUS"));
        // Back to the first pattern, since the steps below need b.DAT in the list.
        qobject_cast<QRadioButton*>(w.widget(QStringLiteral("Option1")))->setChecked(true);

        // The tree shows the folder the list shows.
        QCOMPARE(QFileInfo(w.treeFolder()).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // In view once the folders above it are read, not the top of "/".
        auto* tree = qobject_cast<QTreeView*>(w.widget(QStringLiteral("Dir1")));
        QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
        // A minimum wider than its box shows its sign.
        auto* minY = qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text5")));
        // Guards the next check: if the text fitted in the box, a cursor at 0 would prove nothing
        // about the sign being visible.
        QVERIFY(minY->fontMetrics().horizontalAdvance(minY->text()) > minY->contentsRect().width() - 4);
        QCOMPARE(minY->cursorPosition(), 0);

        // The right button on a file highlights it and opens the file menu;
        // its delete asks about that file. No deletes nothing.
        QListWidgetItem* b = list->findItems(QStringLiteral("b.DAT"), Qt::MatchExactly).front();
        // Item views take mouse events on their viewport, and visualItemRect() gives viewport
        // coordinates, so the press must go there and not to the list itself.
        QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, list->visualItemRect(b).center());
        QVERIFY(dlg.shown.empty() || dlg.shown.back().kind != QLatin1String("message"));
        // The press has already returned with the menu open, so the menu does not block its
        // caller.
        QVERIFY(w.fileMenu()->isVisible());
        QCOMPARE(list->currentItem()->text(), QStringLiteral("b.DAT"));
        QCOMPARE(w.files().selected(), QStringLiteral("b.DAT"));
        QCOMPARE(w.chart().rowCount(), 2);
        // Queued before the trigger, because the question is asked and answered inside that call.
        dlg.answers.push_back(vx::answer::No);
        w.fileMenu()->actions().front()->trigger();
        // Triggering an action from code does not close its pop-up, so the menu is hidden by hand.
        w.fileMenu()->hide();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.DAT"))));
        QCOMPARE(w.files().selected(), QStringLiteral("b.DAT"));
        QVERIFY(dlg.shown.back().text.contains(QLatin1String("b.DAT")));
        dlg.answers.push_back(vx::answer::Yes);
        // Goes straight to the question for the named file, without the menu, and the list is read
        // again after the deletion: two files less one leaves 1.
        w.rightPress(QStringLiteral("b.DAT"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.DAT"))));
        QCOMPARE(list->count(), 1);
    }

    void envoiSendsRootThenTipAndAlwaysEnablesTheMenus() {
        vx::FormModel& m = vx::form(QStringLiteral("Main"));
        // Both controls start disabled, so finding one enabled later shows that the call did it.
        m[QStringLiteral("IM_Saumon")].setEnabled(false);
        m[QStringLiteral("Command4")].setEnabled(false);
        // Nothing ticked: nothing loaded, the rest still done.
        vx::editors::Envoi_Browser(dir.filePath(QStringLiteral("a.dat")), false, false);
        QCOMPARE(vx::rootChart().rowCount(), 0);
        QVERIFY(m[QStringLiteral("IM_Saumon")].enabled());
        QCOMPARE(m.control(QStringLiteral("Text5"), 1).extra(QStringLiteral("BackColor")).value<QColor>(), QColor(Qt::black));
        QVERIFY(!m[QStringLiteral("Command4")].enabled());  // both charts are needed for GO

        // One file serves both sides, so each chart must receive its five points, and only then
        // does Command4 become enabled.
        vx::editors::Envoi_Browser(dir.filePath(QStringLiteral("a.dat")), true, true);
        QCOMPARE(vx::g().Fichier_Emplanture, dir.filePath(QStringLiteral("a.dat")));
        QCOMPARE(vx::g().Fichier_Saumon, dir.filePath(QStringLiteral("a.dat")));
        QCOMPARE(vx::rootChart().rowCount(), 5);
        QCOMPARE(vx::tipChart().rowCount(), 5);
        QVERIFY(m[QStringLiteral("Command4")].enabled());
    }

    void chartEntriesChooseTheEditorByTheSideName() {
        QStringList opened;
        vx::forms::setRecorder([&](const QString& name, bool modal, bool) {
            opened << name + (modal ? QStringLiteral(";modal") : QStringLiteral(";modeless"));
        });
        const vx::mainwin::WindowCommand* tip = nullptr;
        for (const auto& w : vx::mainwin::windowCommands())
            if (QLatin1String(w.entry) == QLatin1String("IM_EDIT_PROFILs")) tip = &w;
        // Stops here if the entry is missing or has no chooser, as the loop below calls it through
        // this pointer.
        QVERIFY(tip && tip->choose);
        vx::Control& name = vx::form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 1);
        struct Case { const char* name; const char* form; };
        // The extension in the side's name decides: .dat gives the profile editor, .FUS the former
        // editor, and another one gives an empty form name with a message.
        const Case cases[] = {{"naca.dat", "EDIT_PROFIL"}, {"C1.FUS", "EDIT_FUSELAGES"}, {"other.txt", ""}};
        for (const Case& c : cases) {
            name.setText(QLatin1String(c.name));
            QCOMPARE(tip->choose(), QLatin1String(c.form));
        }
        // The chooser also leaves the side number in the chosen form's model. Each value stays
        // from its own pass of the loop, so both can be read afterwards.
        QCOMPARE(vx::form(QStringLiteral("EDIT_PROFIL")).value(QStringLiteral("Side")).toInt(), 2);
        QCOMPARE(vx::form(QStringLiteral("EDIT_FUSELAGES")).value(QStringLiteral("Tag")).toString(), QStringLiteral("2"));
        QCOMPARE(dlg.shown.size(), std::size_t(1));  // message 7 for the other name
    }

    // One section in the one-outline and in the two-surface layout: the same
    // outline in the browser's preview, in the main window after "&Envoi"
    // and in the profile editor's "&Ouvrir"; a two-surface file whose counts
    // do not match its lines is refused with its reason everywhere.
    void bothAirfoilLayoutsGiveOneOutlineInEveryWindow() {
        vx::initMainFields();
        const vxtest::Naca4 s = vxtest::naca2412();
        write(QStringLiteral("selig.dat"), vxtest::seligFile(s));
        write(QStringLiteral("lednicer.dat"), vxtest::lednicerFile(s));
        QByteArray wrong = vxtest::lednicerFile(s);
        // Raises one count in the header by one and leaves the point lines alone, so the file
        // announces a point more than it holds.
        wrong.replace("80.  80.", "80.  81.");
        write(QStringLiteral("wrong.dat"), wrong);
        // Flattens a table to "x;y" strings so that whole outlines compare at once. Table rows
        // count from 1, the list from 0.
        auto rows = [](const vx::PointTable& t) {
            QStringList out;
            for (int i = 1; i <= t.rowCount(); ++i) out << t.at(i, 1) + u';' + t.at(i, 2);
            return out;
        };
        // True when a recorded dialog names the file by its full path and gives both counts, 80
        // and 81. It searches everything since the last clear, so callers clear the record first
        // when the moment matters.
        auto refusal = [&](const QString& name) {
            for (const auto& m : dlg.shown)
                if (m.text.contains(dir.filePath(name)) && m.text.contains(QLatin1String("80")) &&
                    m.text.contains(QLatin1String("81")))
                    return true;
            return false;
        };

        // The browser: its preview, then "&Envoi" to the root.
        QStringList preview[2], sent[2];
        const QString names[2] = {QStringLiteral("selig.dat"), QStringLiteral("lednicer.dat")};
        for (int k = 0; k < 2; ++k) {
            // A new window for each file, so the second preview cannot be left over from the
            // first.
            vx::editors::BrowserForm w;
            w.load();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto* list = qobject_cast<QListWidget*>(w.widget(QStringLiteral("File1")));
            QListWidgetItem* item = list->findItems(names[k], Qt::MatchExactly).front();
            // The click lands on coordinates, so the item must be scrolled into view before its
            // rectangle is taken.
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
            QCOMPARE(w.files().selected(), names[k]);
            preview[k] = rows(w.chart().chartData());
            // Two surfaces of 80 points share the leading edge: 80 + 80 - 1 = 159.
            QCOMPARE(qobject_cast<QLineEdit*>(w.widget(QStringLiteral("Text1")))->text(), QStringLiteral("159"));
            qobject_cast<QCheckBox*>(w.widget(QStringLiteral("Check4")))->setChecked(true);
            qobject_cast<QCheckBox*>(w.widget(QStringLiteral("Check3")))->setChecked(false);
            QTest::mouseClick(qobject_cast<QPushButton*>(w.widget(QStringLiteral("Command1"))), Qt::LeftButton);
            QVERIFY(!w.isVisible());
            // Copied at once, because the next pass loads its own file into the same root table.
            sent[k] = rows(vx::geometry::Data_Emplanture());
        }
        QCOMPARE(preview[0].size(), 159);
        QCOMPARE(preview[1], preview[0]);
        QCOMPARE(sent[1], sent[0]);
        QCOMPARE(sent[0].size(), 159);
        QVERIFY(sent[0][79].startsWith(QLatin1String("0,0000000;0,0000000")));   // the leading edge between the surfaces
        QVERIFY(!refusal(QStringLiteral("selig.dat")) && !refusal(QStringLiteral("lednicer.dat")));

        // The refused file: an empty preview with its reason; "&Envoi" loads nothing.
        {
            vx::editors::BrowserForm w;
            w.load();
            auto* list = qobject_cast<QListWidget*>(w.widget(QStringLiteral("File1")));
            QListWidgetItem* item = list->findItems(QStringLiteral("wrong.dat"), Qt::MatchExactly).front();
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            list->scrollToItem(item);
            // Cleared after the window has opened, so the refusal found below comes from the
            // click. The second clear does the same for the button.
            dlg.shown.clear();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
            QCOMPARE(w.chart().rowCount(), 0);
            QVERIFY(refusal(QStringLiteral("wrong.dat")));
            dlg.shown.clear();
            qobject_cast<QCheckBox*>(w.widget(QStringLiteral("Check4")))->setChecked(true);
            QTest::mouseClick(qobject_cast<QPushButton*>(w.widget(QStringLiteral("Command1"))), Qt::LeftButton);
            QVERIFY(refusal(QStringLiteral("wrong.dat")));
            // The root still holds the last accepted file, the two-surface one from the second
            // pass.
            QCOMPARE(rows(vx::geometry::Data_Emplanture()), sent[1]);
        }

        // The profile editor's "&Ouvrir", the editor opened on the root chart.
        vx::g().Graphique_Courant = QStringLiteral("MSChart1");
        vx::editors::EditProfilForm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.load();
        QVERIFY(!f.model().modifie());
        QStringList edited[2];
        for (int k = 0; k < 2; ++k) {
            dlg.files = {dir.filePath(names[k])};
            f.action(QStringLiteral("IM_Load"))->trigger();
            const vx::tools::PointEditor& e = f.model().editor();
            // Row 0 of the grid is not a point, so 159 points need at least 160 rows. Checked
            // before the loop indexes up to Nb_Points; a failure prints the dialogs shown.
            QVERIFY2(e.Nb_Points == 159 && e.Grille.size() > 159, qPrintable(dlg.messages().join(u'|')));
            for (int i = 1; i <= e.Nb_Points; ++i)
                edited[k] << e.Grille[std::size_t(i)][1] + u';' + e.Grille[std::size_t(i)][2];
        }
        QCOMPARE(edited[0].size(), 159);
        QCOMPARE(edited[1], edited[0]);
        dlg.shown.clear();
        dlg.files = {dir.filePath(QStringLiteral("wrong.dat"))};
        f.action(QStringLiteral("IM_Load"))->trigger();
        QVERIFY(refusal(QStringLiteral("wrong.dat")));
        // A refused file leaves the editor with the points of the one opened before it.
        QCOMPARE(f.model().editor().Nb_Points, 159);
        f.close();
    }

private:
    // QVERIFY returns from this helper only: a failed open is recorded as a failure, but the
    // caller carries on. The file is flushed and closed when f goes out of scope.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    // Supplies queued answers and file names, and records each dialog in shown. Being a member, it
    // outlives the pointer given to setDialogs(), which cleanup() clears.
    vx::ScriptedDialogs dlg;
};

QTEST_MAIN(BrowserWindow)
#include "browser_form_test.moc"
