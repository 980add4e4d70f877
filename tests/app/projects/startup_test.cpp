// The start of the program: the order of its steps, the last project with its
// profiles, the failures that are skipped, and the heat off at every start.
// Runs with a comma locale (see CMakeLists.txt).
#include "core/config.h"
#include "app/helperloader.h"
#include "app/recent.h"
#include "app/startup.h"
#include "drive/drivestate.h"
#include "drive/reglage.h"
#include "geometry/profilechart.h"
#include "platform/safestate.h"
#include "projects_fixture.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Has no [Projet] section: each test appends its own, which decides whether a project is reopened.
// Decimals use a comma, like the locale these tests run under. In [Recent], entry 1 is a path and
// entry 2 the single character 0, which the list hides.
const char* kSettings =
    "[Langue]\r\nLangue=0\r\n"
    "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
    "X1_mm=0,00625\r\nX2_mm=0,00625\r\nY1_mm=0,00625\r\nY2_mm=0,00625\r\n"
    "[Pas Perdus]\r\nX_Perdus=0\r\n"
    "[Sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\nX1_Inv=0\r\nX2_Inv=0\r\nY1_Inv=0\r\nY2_Inv=0\r\n"
    "[Pas]\r\nX1_NbPas=200\r\nX2_NbPas=200\r\nY1_NbPas=200\r\nY2_NbPas=200\r\n"
    "[Vitesse]\r\nX1_TpsMini=1000\r\nV_Max=8\r\n"
    "[Machine]\r\nLargeur=800\r\nHauteur=300\r\nLongueur=500\r\nPosition Moteur=0\r\nPanneau Moteur=0\r\nCarte=KORVEN\r\n"
    "[Chauffe]\r\nTimer_Chauffe=100\r\nTimer_Externe=1\r\n"
    "[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
    "[Port]\r\nLPT=-1\r\n"
    "[Bloc]\r\nHauteur=200\r\nLargeur=250\r\nLongueur=200\r\nMarge Gauche=20\r\nMarge Haute=20\r\nMarge Basse=20\r\n"
    "Marge a vide=10\r\nMarge inferieure=10\r\n"
    "[Recent]\r\n 1=/p/a.cvb\r\n 2=0\r\n";

// A title line, then x and y pairs that run from 1.0 to 0.0 and back. The highest y is 0.06 and
// the lowest -0.04, so the profile is 0.10 of its chord thick: 22 for a chord of 220. The stored
// project gives 26,5 for that chord, so a thickness recomputed from the profile would show up in
// the test.
const char* kProfile = "TEST\r\n1.0 0.0\r\n0.5 0.06\r\n0.0 0.0\r\n0.5 -0.04\r\n1.0 0.0\r\n";

// Starts from values that differ from the expected start values, such as port 632 against 888 or
// heat 3 against 125. An assertion therefore cannot pass just because the start left a variable
// alone.
class Startup : public vxtest::ProjectsTest {
protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        vx::resetCharts();
        vx::config() = vx::Config_Machine{};
        vx::Globals& G = vx::g();
        // The helper object is made beforehand from the folder named in the environment, since the
        // temporary program folder holds no library. A test that wants the failure path sets this
        // pointer back to null.
        G.Lib_Bits = vx::createHelperObject(nullptr, qEnvironmentVariable("VX_PROGRAM_DIR"));
        ASSERT_NE(G.Lib_Bits, nullptr);
        G.Port_LPT = 632;
        G.Mode_Decoupe = 1;
        G.CDS_Actif = true;
        G.Cote_Aile = 1;
        G.Graphique_Courant = QStringLiteral("MSChart3");
        vx::drive::reglage().Valeur_Chauffe = 3;
        vx::drive::state().Dernier_Sens[0] = QStringLiteral("X1A");
        main()[QStringLiteral("HScroll1")].setRange(1, 10);
        main()[QStringLiteral("Text1")].setText(QStringLiteral("30"));
        // Disabled here so that finding them enabled later proves that reopening a project with
        // its profiles did it.
        for (const char* e : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
            field(e).setEnabled(false);
        // The safe-state routine and the hooks append to one shared list, so a test can check the
        // order between them as well as whether each was called.
        vx::safety::setSafeStateRoutine([this] { calls << QStringLiteral("safe"); });
        hooks.Maj_Affichage_Profils = [this] { calls << QStringLiteral("Maj_Affichage_Profils"); };
        hooks.Maj_Mode_Aile_Couple = [this] { calls << QStringLiteral("Maj_Mode_Aile_Couple"); };
        hooks.finProcessus = [this](int code) { calls << QStringLiteral("end %1").arg(code); };
    }
    void TearDown() override {
        // The routine captures this fixture but is kept outside it. Left in place, a later call
        // would write to the list of a destroyed object.
        vx::safety::setSafeStateRoutine(nullptr);
        ProjectsTest::TearDown();
    }
    // The given lines land in [Projet] because that section comes last, and each must end with its
    // own line break. Call it before Init_Programme, as it replaces the settings file written by
    // the base SetUp.
    void settings(const QByteArray& projet) {
        writeFile(QStringLiteral("VORLIX.INI"), QByteArray(kSettings) + "[Projet]\r\nMachine=Default\r\n" + projet);
    }

    vx::StartupHooks hooks;
    QStringList calls;
};

TEST_F(Startup, WithoutStoredProjectSetsStartValuesAndSwitchesHeatOff) {
    settings("CVB=0\r\n");
    // The result is the stored CVB value even when it opens no project, here "0". An empty
    // optional is kept for a start that was ended.
    const std::optional<QString> projetStocke = vx::Init_Programme(hooks);
    const vx::Globals& G = vx::g();
    // Comparing the whole list also proves that neither display hook nor the end hook ran.
    EXPECT_EQ(calls, QStringList{QStringLiteral("safe")});
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(G.Port_LPT, 888);  // [Port] LPT=-1 keeps the first port
    EXPECT_EQ(G.Mode_Decoupe, 0);
    EXPECT_FALSE(G.CDS_Actif);
    EXPECT_EQ(G.Cote_Aile, 0);
    EXPECT_EQ(G.Graphique_Courant, QStringLiteral("MSChart1"));
    // Half of 250, set before the settings give another heat scale.
    EXPECT_EQ(vx::drive::reglage().Valeur_Chauffe.load(), 125);
    EXPECT_EQ(vx::config().Timer_Chauffe, 100);
    EXPECT_EQ(vx::drive::state().Dernier_Sens[0], QString());
    EXPECT_EQ(vx::config().V_Max, 8);
    EXPECT_EQ(field("HScroll1").value(), 5);
    // No project: charts hidden, caption untouched, no current project.
    EXPECT_EQ(projetStocke, QStringLiteral("0"));
    EXPECT_EQ(G.Projet_Courant, QString());
    EXPECT_EQ(main().caption(), QString());
    EXPECT_FALSE(vx::rootChart().isVisible());
    EXPECT_FALSE(vx::tipChart().isVisible());
    EXPECT_EQ(field("MSChart1").extra(QStringLiteral("Left")).toInt(), 120);
    EXPECT_EQ(field("MSChart3").extra(QStringLiteral("Top")).toInt(), 240);
    EXPECT_FALSE(field("IM_Saumon").enabled());
    // The recent list comes from the settings file.
    EXPECT_TRUE(main().control(QStringLiteral("IM_RECENT"), 1).visible());
    EXPECT_EQ(main().control(QStringLiteral("IM_RECENT"), 1).caption(), QStringLiteral("/p/a.cvb"));
    EXPECT_FALSE(main().control(QStringLiteral("IM_RECENT"), 2).visible());
}

TEST_F(Startup, StoredProjectIsReopenedWithItsProfiles) {
    writeFile(QStringLiteral("root.dat"), kProfile);
    writeFile(QStringLiteral("tip.dat"), kProfile);
    // The project names its profiles by full path, so its text can only be built once the
    // temporary folder is known.
    const QString project = path(QStringLiteral("wing.cvb"));
    writeFile(QStringLiteral("wing.cvb"),
              ("[Aile]\r\nCorde Emplanture=220\r\nEpaisseur Emplanture=26,5\r\nCorde Saumon=140\r\n"
               "Epaisseur Saumon=17\r\nEmplanture=" + path(QStringLiteral("root.dat")) + "\r\nSaumon=" +
               path(QStringLiteral("tip.dat")) + "\r\n=\r\n").toUtf8());
    settings("CVB=" + project.toUtf8() + "\r\n");
    vx::Init_Programme(hooks);
    EXPECT_TRUE(dlg.messages().isEmpty()) << dlg.messages().join(u'|').toStdString();
    EXPECT_EQ(vx::g().Projet_Courant, project);
    EXPECT_EQ(main().caption(), QStringLiteral("VORLIX - ") + project);
    EXPECT_EQ(field("Text2").text(), QStringLiteral("220"));
    // The project's thicknesses stay; both locks are ticked.
    EXPECT_EQ(field("Text1").text(), QStringLiteral("26,5"));
    EXPECT_EQ(field("Text4").text(), QStringLiteral("17"));
    EXPECT_EQ(field("Check6").value(), 1);
    EXPECT_EQ(field("Check7").value(), 1);
    EXPECT_TRUE(vx::rootChart().isVisible());
    EXPECT_TRUE(vx::tipChart().isVisible());
    // The field shows the file name alone, although the project stores the full path.
    EXPECT_EQ(main().control(QStringLiteral("Text5"), 1).text(), QStringLiteral("tip.dat"));
    for (const char* e : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        EXPECT_TRUE(field(e).enabled()) << e;
    // Both display hooks run before the safe state is set, and each of the three is called once.
    EXPECT_EQ(calls, (QStringList{"Maj_Affichage_Profils", "Maj_Mode_Aile_Couple", "safe"}));
}

// Deep folders: the stored project, its profiles and the recent list keep
// paths far longer than a profile-string buffer, at this start and the next.
TEST_F(Startup, LongPathsAreReopenedAndKeptWhole) {
    // Each round adds one folder of 27 characters and a slash. With a temporary path of 20
    // characters, nine rounds give 20 + 1 + 9 * 28 = 273. Only the total gets long, while each
    // folder name stays short enough for common file systems. The trailing slash lets file names
    // be appended directly.
    QString sub;
    while (path(sub).size() < 260) sub += QStringLiteral("Projets_de_planeurs_du_club/");
    ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
    writeFile(sub + QStringLiteral("root.dat"), kProfile);
    writeFile(sub + QStringLiteral("tip.dat"), kProfile);
    const QString project = path(sub + QStringLiteral("aile.cvb"));
    writeFile(sub + QStringLiteral("aile.cvb"),
              ("[Aile]\r\nCorde Emplanture=220\r\nEmplanture=" + path(sub + QStringLiteral("root.dat")) + "\r\nSaumon=" +
               path(sub + QStringLiteral("tip.dat")) + "\r\n=\r\n").toUtf8());
    const QString other = path(sub + QStringLiteral("autre.cvb"));
    // Written without settings() because the first recent entry must become a long path too.
    writeFile(QStringLiteral("VORLIX.INI"), QByteArray(kSettings).replace("/p/a.cvb", other.toUtf8()) +
                                                "[Projet]\r\nMachine=Default\r\nCVB=" + project.toUtf8() + "\r\n");
    vx::Init_Programme(hooks);
    EXPECT_TRUE(dlg.messages().isEmpty()) << dlg.messages().join(u'|').toStdString();
    EXPECT_EQ(vx::g().Projet_Courant, project);
    EXPECT_EQ(vx::g().Fichier_Emplanture, path(sub + QStringLiteral("root.dat")));
    EXPECT_TRUE(vx::rootChart().isVisible());
    EXPECT_TRUE(vx::tipChart().isVisible());
    EXPECT_EQ(main().control(QStringLiteral("IM_RECENT"), 1).caption(), other);

    // The end of the program writes them back whole.
    vx::Fichiers_Recents(3);
    // The add in mode 3 has to come before this save in mode 2. Entry 1 holds the other project
    // and entry 2 is hidden because the file had 0 there, so the current project takes entry 2.
    // Without the add, key 2 would not receive it.
    vx::Fichiers_Recents(2);
    EXPECT_EQ(setting(QStringLiteral("Recent"), QStringLiteral(" 1")), other);
    EXPECT_EQ(setting(QStringLiteral("Recent"), QStringLiteral(" 2")), project);
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), project);
}

// A save killed half-way leaves a hidden temporary file beside its file: the
// next start removes those of the program folder and of the stored project,
// and leaves the other files of the project's folder alone.
TEST_F(Startup, StaleTemporariesOfTheProgramsFilesGoAtStart) {
    QDir(dir.path()).mkpath(QStringLiteral("p"));
    writeFile(QStringLiteral("p/wing.cvb"), "[Aile]\r\nCorde Emplanture=220\r\n");
    const QStringList stale = {QStringLiteral(".VORLIX.INI.1a2b3c.tmp"), QStringLiteral("p/.wing.cvb.9f.tmp")};
    // Each name misses the pattern in one way: the first belongs to a project that is not the
    // stored one, and the second has a further ending after .tmp.
    const QStringList kept = {QStringLiteral("p/.other.cvb.9f.tmp"), QStringLiteral("p/.wing.cvb.9f.tmp.bak")};
    for (const QString& n : stale + kept) {
        writeFile(n, QByteArray(4096, 'x'));
        QFile f(path(n));
        // Setting a file time needs an open file, and ReadWrite opens it without emptying it. The
        // content is written first, since a later write would renew the modification time.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    settings("CVB=" + path(QStringLiteral("p/wing.cvb")).toUtf8() + "\r\n");
    vx::Init_Programme(hooks);
    for (const QString& n : stale) EXPECT_FALSE(QFileInfo::exists(path(n))) << n.toStdString();
    for (const QString& n : kept) EXPECT_TRUE(QFileInfo::exists(path(n))) << n.toStdString();
}

// The missing path still becomes the current project, while the caption, the chord field and the
// charts stay as they are without a project. In the language file the message ends in two
// asterisks; a blank and the path are expected in their place.
TEST_F(Startup, MissingStoredProjectShowsMessage26WithItsPath) {
    settings("CVB=/nulle/part/aile.cvb\r\n");
    vx::Init_Programme(hooks);
    EXPECT_EQ(dlg.messages(), QStringList{QStringLiteral("Fichier introuvable : /nulle/part/aile.cvb")});
    EXPECT_EQ(vx::g().Projet_Courant, QStringLiteral("/nulle/part/aile.cvb"));
    EXPECT_EQ(main().caption(), QString());
    EXPECT_EQ(field("Text2").text(), QString());
    EXPECT_FALSE(vx::rootChart().isVisible());
    EXPECT_EQ(calls, QStringList{QStringLiteral("safe")});
}

TEST_F(Startup, PathsThatOpenNoProject) {
    // "0" in front, or an empty or blank stored path: no project, and
    // nothing said (an empty name names no file to look for).
    const std::pair<QByteArray, const char*> cases[] = {
        {"CVB=0ld/aile.cvb\r\n", nullptr},
        {"CVB=\r\n", nullptr},
        {"CVB=   \r\n", nullptr},
        {"CVB=\"\"\r\n", nullptr},
    };
    // The start runs once per case on the same fixture, so both records are emptied each time. The
    // value "avant" must survive, which shows that the current project is not even cleared. In the
    // first case the leading 0 alone decides, although the rest looks like a path.
    for (const auto& [projet, message] : cases) {
        dlg.shown.clear();
        calls.clear();
        vx::g().Projet_Courant = QStringLiteral("avant");
        settings(projet);
        vx::Init_Programme(hooks);
        EXPECT_EQ(dlg.messages(), message ? QStringList{QString::fromUtf8(message)} : QStringList{})
            << projet.toStdString();
        EXPECT_EQ(vx::g().Projet_Courant, message ? QString() : QStringLiteral("avant")) << projet.toStdString();
        EXPECT_EQ(main().caption(), QString());
        EXPECT_EQ(calls, QStringList{QStringLiteral("safe")});
    }
    dlg.shown.clear();
    calls.clear();
    // A language index without a language file no longer ends the settings
    // load: the stored project is looked for all the same.
    writeFile(QStringLiteral("VORLIX.INI"), "[Langue]\r\nLangue=7\r\n[Projet]\r\nCVB=/p/x.cvb\r\n");
    EXPECT_EQ(vx::Init_Programme(hooks), QStringLiteral("/p/x.cvb"));
    EXPECT_EQ(vx::g().Langue, QStringLiteral("7"));
    // One dialog is expected, and its full text is not compared, only that it does not report Init
    // as the missing file.
    EXPECT_EQ(dlg.messages().size(), 1) << dlg.messages().join(u'|').toStdString();
    EXPECT_FALSE(dlg.messages().contains(QStringLiteral("Fichier introuvable : Init")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("safe")});
}

// The end hook only records its code here and returns, so Init_Programme must stop by itself and
// give an empty optional. The port still at 632 and the project still "before" show that it stops
// ahead of setting the start values.
TEST_F(Startup, MissingHelperLibraryEndsTheStart) {
    settings("CVB=0\r\n");
    vx::g().Lib_Bits = nullptr;
    vx::g().Projet_Courant = QStringLiteral("before");
    // The test program's folder holds no helper library.
    EXPECT_EQ(vx::Init_Programme(hooks), std::nullopt);
    // Fatal on purpose, because the next lines index the first entry.
    ASSERT_EQ(dlg.shown.size(), 1u);
    EXPECT_EQ(dlg.shown[0].text, QStringLiteral("VORLIX.DLL absente"));
    EXPECT_EQ(dlg.shown[0].title, QStringLiteral("VORLIX - ERREUR"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("end 1")});
    EXPECT_EQ(vx::g().Projet_Courant, QStringLiteral("before"));
    EXPECT_EQ(vx::g().Port_LPT, 632);
}

TEST(StartupLocale, DecimalSeparatorComesFromTheRegionalSettings) {
    EXPECT_EQ(vx::Get_Locale_Info(vx::kLocaleDecimal), QStringLiteral(","));
    // A code that is not known gives an empty string.
    EXPECT_EQ(vx::Get_Locale_Info(99), QString());
}

} // namespace
