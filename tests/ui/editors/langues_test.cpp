// The editors' windows in the chosen language: the profile editor, the former
// editor, the file browser and the sections calculator show the texts of the
// language file when they load, and a language chosen while one is open
// reaches it the next time it is activated, back to French included.
#include "ui/editors/browserform.h"
#include "app/wingfields.h"
#include "ui/editors/editfuselages.h"
#include "ui/editors/editprofil.h"
#include "ui/editors/tronconsform.h"

#include "core/formmodel.h"
#include "core/globals.h"
#include "core/language.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/progfolder.h"
#include "tools/pointeditor.h"
#include "ui/common/formregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

namespace {

// Only the two globals change here; an open window keeps its texts until active() reaches it. The
// path is built from folder::program(), so init() must have set the program folder first.
void langue(int index) {
    g().Langue = QString::number(index);
    g().Fichier_Langue = lang::filePath(folder::program(), g().Langue);
}

// The event is sent straight to the window and handled before sendEvent() returns. The editors in
// these tests are not shown, so no real activation would come from the desktop.
void active(QWidget* w) {
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &e);
}

// A missing widget gives "<no name>" instead of a null dereference, so the failed comparison
// prints which object name was not found.
template <class W>
QString legende(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(QString::fromLatin1(name));
    if (!w) return QStringLiteral("<no %1>").arg(QLatin1String(name));
    // QGroupBox has title() but no text(). With a plain if, both branches would have to compile
    // for each W; if constexpr drops the one that does not fit.
    if constexpr (std::is_base_of_v<QGroupBox, W>) return w->title();
    else return w->text();
}

QString entree(QWidget* window, const char* name) {
    QAction* a = window->findChild<QAction*>(QString::fromLatin1(name));
    return a ? a->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

QString bulle(QWidget* window, const char* name) {
    QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(name));
    return w ? w->toolTip() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

// One instance serves the whole run, so prog and dlg carry their contents from one test to the
// next. init() and cleanup() therefore put back what a test may have changed.
class EditorLanguages : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so English and
    // Spanish start from the same forms, files and dialogs.
    void init() {
        resetForms();
        resetCharts();
        vx::initMainFields();
        QVERIFY(prog.isValid());
        // A program folder of its own: the former editor writes its list there.
        const QDir lang(qEnvironmentVariable("VX_PROGRAM_DIR") + QStringLiteral("/Lang"));
        // From the second call on the folder exists and mkdir() returns false, which changes
        // nothing.
        QDir(prog.path()).mkdir(QStringLiteral("Lang"));
        for (const QString& f : lang.entryList(QDir::Files)) {
            const QString copie = prog.filePath(QStringLiteral("Lang/") + f);
            // QFile::copy() does not overwrite and returns false when the target exists, so the
            // files copied by an earlier test have to be accepted first.
            QVERIFY(QFile::exists(copie) || QFile::copy(lang.filePath(f), copie));
        }
        folder::setProgram(prog.path());
        folder::setCurrent(prog.path());
        QFile list(prog.filePath(QStringLiteral("COUPLES.REP")));
        // WriteOnly truncates: the list names just Nez again, whatever an editor wrote to it in an
        // earlier test. Closing the file flushes it before a window reads it.
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Nez\r\n");
        list.close();
        QFile nez(prog.filePath(QStringLiteral("Nez.FUS")));
        QVERIFY(nez.open(QIODevice::WriteOnly));
        nez.write("0 0\r\n0.25 0.3\r\n0.5 0.4\r\n0.75 0.3\r\n1 0\r\n");
        nez.close();
        setDialogs(&dlg);
        // dlg outlives the tests, so its record is emptied here; otherwise textsBuiltInCode()
        // could find a dialog from an earlier test at the back.
        dlg.shown.clear();
        FormModel& m = form(QStringLiteral("Main"));
        const std::pair<const char*, const char*> texts[] = {
            {"Text2", "200"}, {"Text3", "100"}, {"Text17", "350"}, {"Text1", "20"}, {"Text4", "10"}, {"zFleche", "100"},
        };
        for (const auto& [n, t] : texts) m[QLatin1String(n)].setText(QLatin1String(t));
        m[QStringLiteral("Combo1")].setListIndex(0);
    }
    // Runs after a failed test too. The global dialog pointer, the language and both folders are
    // reset so that nothing set for one test reaches the next.
    void cleanup() {
        setDialogs(nullptr);
        forms::clearRegistry();
        g().Langue = QStringLiteral("0");
        g().Fichier_Langue.clear();
        folder::setProgram(QString());
        folder::setCurrent(QString());
        resetForms();
        resetCharts();
    }

    // Each window loaded in English and in Spanish: caption, menus, labels,
    // frames, buttons, tool tips, and the texts the window builds itself.
    void windowsLoadInTheChosenLanguage_data() {
        // QFETCH finds a column by its name and type, so these must stay equal to the variables in
        // windowsLoadInTheChosenLanguage().
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("profil");   // menu, entry, option, check box, tool tip
        QTest::addColumn<QStringList>("couple");   // caption, entry, frame, list frame, tool tip, check box
        QTest::addColumn<QStringList>("browser");  // entry, label, button, points box
        QTest::addColumn<QStringList>("troncons"); // caption, label, station, frame, alignment
        // The number is the language index given to langue(): 1 is English, 2 Spanish, and 0 is
        // the French used by the other tests. Each list is compared position by position, so its
        // order must follow the list built in the test.
        QTest::newRow("English") << 1
                                 << QStringList{"&Profile", "&Update the main window", "Tip", "Show spline", "Enter to confirm"}
                                 << QStringList{"Former editor", "Save &as", "Update", "Upper half former", "Front former", "Top joint"}
                                 << QStringList{"&Quit", "X max", "&Send", "Show points"}
                                 << QStringList{"Wing sections", "Root chord (mm)", "Sect. 3", "Top view", "Trailing edge"};
        // QString reads these plain literals as UTF-8, so the source must stay in that encoding
        // for the accented texts to match.
        QTest::newRow("Spanish") << 2
                                 << QStringList{"&Perfil", "&Actualizar la ventana principal", "Punta", "Ver spline",
                                                "Intro para confirmar"}
                                 << QStringList{"Editor de cuadernas", "Guardar &como", "Actualizar", "Media cuaderna superior",
                                                "Cuaderna delantera", "Encastre superior"}
                                 << QStringList{"&Salir", "X máx.", "&Enviar", "Ver puntos"}
                                 << QStringList{"Cálculo de tramos", "Cuerda en la raíz (mm)", "Tramo 3", "Vista superior",
                                                "Borde de salida"};
    }
    void windowsLoadInTheChosenLanguage() {
        QFETCH(int, lang);
        QFETCH(QStringList, profil);
        QFETCH(QStringList, couple);
        QFETCH(QStringList, browser);
        QFETCH(QStringList, troncons);
        // The language has to be chosen before the windows are constructed, as one caption below
        // is read before its load().
        langue(lang);

        editors::EditProfilForm p;
        p.load();
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between the arguments of the QCOMPARE macro.
        QCOMPARE((QStringList{p.findChild<QMenu*>(QStringLiteral("IM_Profil"))->title(), entree(&p, "IM_Maj"),
                              legende<QRadioButton>(&p, "Option2"), legende<QCheckBox>(&p, "Check1"),
                              bulle(&p, "txtEditPunti")}),
                 profil);

        editors::EditFuselagesForm f;
        // Taken between construction and load(), so the comparison passes only when the
        // constructor has already translated the caption.
        const QString avantFichier = f.windowTitle();
        f.load();
        QCOMPARE((QStringList{avantFichier, entree(&f, "IM_Save"), legende<QGroupBox>(&f, "Frame1"),
                              legende<QGroupBox>(&f, "Frame3"), bulle(&f, "Command10"), legende<QCheckBox>(&f, "CheckBox1")}),
                 couple);

        editors::BrowserForm b;
        b.load();
        QCOMPARE((QStringList{entree(&b, "IM_QUIT"), legende<QLabel>(&b, "Label2"), legende<QPushButton>(&b, "Command1"),
                              legende<QCheckBox>(&b, "Check1")}),
                 browser);

        editors::TronconsForm t;
        t.load();
        // The index in "Label28(2)" counts from 0 and the caption from 1, hence "Sect. 3" or
        // "Tramo 3". The last text is the first entry of the alignment list, which shows that list
        // items are translated as well as labels.
        QCOMPARE((QStringList{t.windowTitle(), legende<QLabel>(&t, "Label1"), legende<QLabel>(&t, "Label28(2)"),
                              legende<QGroupBox>(&t, "Frame2"),
                              qobject_cast<QComboBox*>(t.widget(QStringLiteral("Combo1")))->itemText(0)}),
                 troncons);
    }

    // Open in French, English chosen: the next activation translates; French
    // again comes back whole, also for texts set in code.
    void activationFollowsTheLanguageChoice() {
        langue(0);
        editors::EditProfilForm p;
        p.load();
        editors::BrowserForm b;
        b.load();
        QCOMPARE(entree(&p, "IM_Load"), QStringLiteral("&Ouvrir"));
        QCOMPARE(legende<QCheckBox>(&b, "Check2"), QStringLiteral("Axes Off"));

        langue(1);
        QCOMPARE(entree(&p, "IM_Load"), QStringLiteral("&Ouvrir"));   // not before the activation
        active(&p);
        active(&b);
        QCOMPARE(entree(&p, "IM_Load"), QStringLiteral("&Open"));
        QCOMPARE(legende<QLabel>(&p, "Label2"), QStringLiteral("Magnify"));
        QCOMPARE(legende<QCheckBox>(&b, "Check2"), QStringLiteral("Hide axes"));
        // Ticking the box swaps its caption from "Show points" to "Hide points". The box stays
        // ticked for the return to French, where "Points Off" is expected: a translation must
        // follow the state of the box and not just restore the caption it had when loaded.
        b.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        QCOMPARE(legende<QCheckBox>(&b, "Check1"), QStringLiteral("Hide points"));

        langue(0);
        active(&p);
        active(&b);
        QCOMPARE(entree(&p, "IM_Load"), QStringLiteral("&Ouvrir"));
        QCOMPARE(legende<QLabel>(&p, "Label2"), QStringLiteral("Zoom"));
        QCOMPARE(p.windowTitle(), QStringLiteral("Editeur de Profils"));
        QCOMPARE(legende<QCheckBox>(&b, "Check1"), QStringLiteral("Points Off"));
        QCOMPARE(b.windowTitle(), QStringLiteral("Browser d'Objets"));
    }

    // The calculator's activation translates its alignment list and keeps
    // the choice: the sweep is not computed again from chords changed since.
    void sectionsActivationKeepsTheAlignmentAndTheSweep() {
        langue(0);
        editors::TronconsForm t;
        t.load();
        FormModel& f = t.model().form();
        QCOMPARE(f[QStringLiteral("Fleche")].text(), QStringLiteral("100"));
        // A new chord in the model leaves the sweep at 100. This sets the trap for the activation
        // below: chord and sweep no longer come from the same moment, so a recalculation could
        // show.
        f[QStringLiteral("Text2")].setText(QStringLiteral("300"));
        QCOMPARE(f[QStringLiteral("Fleche")].text(), QStringLiteral("100"));

        langue(2);
        active(&t);
        auto* combo = qobject_cast<QComboBox*>(t.widget(QStringLiteral("Combo1")));
        // Entry 1 is not the chosen one, so this checks that the list itself was translated, while
        // the index checks below show that the choice stayed on entry 0 in both the widget and the
        // model.
        QCOMPARE(combo->itemText(1), QStringLiteral("Trapecio"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(f[QStringLiteral("Combo1")].listIndex(), 0);
        QCOMPARE(f[QStringLiteral("Fleche")].text(), QStringLiteral("100"));
        // The main window's own sweep field is checked too, since a recalculation could have been
        // passed on to it.
        QCOMPARE(form(QStringLiteral("Main"))[QStringLiteral("zFleche")].text(), QStringLiteral("100"));
        QCOMPARE(legende<QLabel>(&t, "Label5"), QStringLiteral("Flecha"));
    }

    // Texts built in code: the open dialog's title, the former's frame that
    // names its view, and the question before a point is deleted.
    void textsBuiltInCode() {
        langue(2);
        editors::EditProfilForm p;
        p.load();
        p.action(QStringLiteral("IM_Load"))->trigger();
        // Checked first because back() on an empty container is undefined.
        QVERIFY(!dlg.shown.empty());
        QCOMPARE(dlg.shown.back().kind, QStringLiteral("open"));
        QCOMPARE(dlg.shown.back().title, QStringLiteral("Archivos de perfiles"));

        editors::EditFuselagesForm f;
        f.load();
        // The click turns the view from the upper half to the lower one, and the frame names the
        // new view. After the switch to English it must read "Lower half former"; falling back to
        // the caption of a fresh load would give "Upper half former".
        qobject_cast<QPushButton*>(f.control(QStringLiteral("Image6")))->click();
        QCOMPARE(legende<QGroupBox>(&f, "Frame3"), QStringLiteral("Media cuaderna inferior"));
        langue(1);
        active(&f);
        QCOMPARE(legende<QGroupBox>(&f, "Frame3"), QStringLiteral("Lower half former"));
        // These two functions take a form name and no window, so langue(1) is enough for them and
        // no activation is needed.
        QCOMPARE(tools::bullePoint(QStringLiteral("EDIT_FUSELAGES"), 4), QStringLiteral("Point: 4"));
        QCOMPARE(tools::questionSuppression(QStringLiteral("EDIT_PROFIL")), QStringLiteral("Delete this point?"));
    }

private:
    // Lives as long as the test object; its destructor removes the folder with the copied language
    // files.
    QTemporaryDir prog;
    ScriptedDialogs dlg;
};

QTEST_MAIN(EditorLanguages)
#include "langues_test.moc"
