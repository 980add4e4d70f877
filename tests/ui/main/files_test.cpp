// The file and profile commands of the main window on its model, with the
// program's own project, profile, exchange and resampling routines working on
// temporary files and scripted dialogs.
#include "app/recent.h"
#include "app/wingfields.h"
#include "helperlib/bits.h"
#include "core/windowhelpers.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "mainfixture.h"
#include "../../naca4.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "ui/main/main_windows.h"

#include <QColor>
#include <QFileInfo>
#include <cmath>

namespace {

// A symmetric profile, trailing edge first, with `half` + 1 points on each
// surface; `scale` 100 writes it in percent.
QByteArray profile(int half, double thickness = 0.12, double scale = 1) {
    QString t = QStringLiteral("Profil\r\n");
    auto y = [thickness](double x) {
        return thickness / 0.2 *
               (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
    };
    for (int i = 0; i <= half; ++i) {
        const double x = 1.0 - double(i) / half;
        t += QString::asprintf("%.5f %.5f\r\n", x * scale, y(x) * scale);
    }
    for (int i = 1; i <= half; ++i) {
        const double x = double(i) / half;
        t += QString::asprintf("%.5f %.5f\r\n", x * scale, -y(x) * scale);
    }
    return t.toUtf8();
}

class Files : public MainFixture {
public:
    void SetUp() override {
        MainFixture::SetUp();
        writeLang(QStringLiteral("FRANCAIS.LNG"),
                  {"[Messages]", "1=M1", "2=M2**", "3=M3", "4=M4**", "5=M5**", "8=M8", "26=M26**", "31=M31",
                   "32=M32", "50=M50**", "51=M51**", "82=M82**", "83=M83", "84=M84", "[AskFor]", "0=Q0", "3=Q3", "[Main]", "TB1=Découpes Off", "TB10=Découpes On",
                   "TB2=Points On", "TB20=Points Off", "TB3=Axes On", "TB30=Axes Off"});
        // The program's own routines, but for the heat, the start-up and the end of the process.
        vx::mainwin::resetServices();
        auto& s = vx::mainwin::services();
        s.Chauffe_OnOff = [this](int on) { calls << QStringLiteral("H") + QString::number(on); };
        s.Init_Programme = [this](const vx::StartupHooks&) { calls << "I"; };
        s.USB_Connect = [this] { calls << "USB"; };
        s.unloadOtherForms = [this] { calls << "U"; };
        s.Kill_Process = [this](int code) { calls << QStringLiteral("K") + QString::number(code); };
        s.openBrowser = [this] { calls << "B"; };
        vx::resetCharts();
        vx::g().Projet_Courant.clear();
        QDir(tmp.path()).mkdir(QStringLiteral("work"));
        work = tmp.path() + QStringLiteral("/work");
        vx::folder::setCurrent(work);
    }
    void TearDown() override {
        vx::resetCharts();
        vx::folder::setCurrent(QString());
        vx::g().Projet_Courant.clear();
        MainFixture::TearDown();
    }

    QString put(const QString& name, const QByteArray& bytes) {
        const QString p = work + u'/' + name;
        QFile file(p);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return p;
    }
    static QByteArray read(const QString& p) {
        QFile file(p);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
        return file.readAll();
    }
    // A project naming two profiles of the work folder.
    QString project(const QString& name, const char* washout = "2") {
        put(QStringLiteral("root.dat"), profile(30, 0.12));
        put(QStringLiteral("tip.dat"), profile(20, 0.10));
        const QString text = QStringLiteral("[Aile]\r\nCorde Emplanture=200\r\nEpaisseur Emplanture=25\r\n"
                                            "Peau Emplanture=1\r\nPeau Saumon=1\r\nCorde Saumon=150\r\nEpaisseur Saumon=16\r\n"
                                            "Emplanture=%1/root.dat\r\nSaumon=%1/tip.dat\r\nVrillage=%2\r\n"
                                            "Envergure=600\r\nAlign_User=10\r\n")
                                 .arg(work, QString::fromLatin1(washout));
        return put(name, text.toUtf8());
    }
    vx::Control& name(int side) { return f().control(QStringLiteral("Text5"), side); }
    const vx::ScriptedDialogs::Shown* lastFileDialog() const {
        for (auto it = dlg.shown.rbegin(); it != dlg.shown.rend(); ++it)
            if (it->kind == QLatin1String("open") || it->kind == QLatin1String("save")) return &*it;
        return nullptr;
    }
    int fileDialogs() const {
        int n = 0;
        for (const auto& s : dlg.shown) n += s.kind == QLatin1String("open") || s.kind == QLatin1String("save");
        return n;
    }
    // The root and tip profiles loaded as the profile entries load them.
    void loadProfiles() {
        dlg.files = {put(QStringLiteral("root.dat"), profile(30)), put(QStringLiteral("tip.dat"), profile(20, 0.1))};
        ctl->IM_Emplanture_Click();
        ctl->IM_Saumon_Click();
        ASSERT_TRUE(vx::rootChart().isVisible() && vx::tipChart().isVisible());
    }

    QString work;
};

// ---- Open and reopen -------------------------------------------------------

TEST_F(Files, OpenLoadsTheProjectAndBothProfilesKeepingItsThicknesses) {
    const QString cvb = project(QStringLiteral("aile.cvb"));
    dlg.files = {cvb};
    ctl->MN_Open_Click();

    const auto* d = lastFileDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, QStringLiteral("open"));
    EXPECT_EQ(d->title, QStringLiteral("Fichiers Projets"));
    EXPECT_EQ(d->filters, vx::filtresDialogue(QStringLiteral("*.cvb")));
    // the dialog starts in the current folder
    EXPECT_EQ(d->folder, work);

    EXPECT_EQ(vx::g().Projet_Courant, cvb);
    EXPECT_EQ(f().caption(), QStringLiteral("VORLIX - ") + cvb);
    EXPECT_EQ(text("Text2"), QStringLiteral("200"));
    // the locks are set and the thicknesses stay as the file holds them
    EXPECT_EQ(text("Text1"), QStringLiteral("25"));
    EXPECT_EQ(text("Text4"), QStringLiteral("16"));
    EXPECT_TRUE(c("Check6").checked());
    EXPECT_TRUE(c("Check7").checked());
    // both charts, the names in capitals, a cut allowed
    EXPECT_TRUE(vx::rootChart().isVisible());
    EXPECT_TRUE(vx::tipChart().isVisible());
    EXPECT_EQ(vx::geometry::Data_Emplanture().rowCount(), 61);
    EXPECT_EQ(vx::geometry::Data_Saumon().rowCount(), 41);
    EXPECT_EQ(name(0).text(), QStringLiteral("ROOT.DAT"));
    EXPECT_EQ(name(1).text(), QStringLiteral("TIP.DAT"));
    EXPECT_TRUE(c("Command4").enabled());
    for (const char* e : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        EXPECT_TRUE(c(e).enabled()) << e;
    // the washout field is back and the tip is shown turned by 2 degrees
    EXPECT_TRUE(c("Text15").enabled());
    EXPECT_EQ(text("Text15"), QStringLiteral("2"));
    EXPECT_NE(vx::tipChart().cell(1, 2), vx::geometry::Data_Saumon().at(1, 2));
    // the project entered the recent list
    EXPECT_TRUE(c("IM_RECENT(1)").visible());
    EXPECT_EQ(c("IM_RECENT(1)").caption(), cvb);
    EXPECT_TRUE(c("IM_SEPa").visible());
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(Files, OpenKeepsTheCutFeaturesShownWhenTheyWere) {
    loadProfiles();
    c("Togglebutton3").setValue(1);
    ASSERT_TRUE(c("Togglebutton3").checked());
    dlg.files = {project(QStringLiteral("aile.cvb"), "0")};
    dlg.answers = {vx::answer::No};   // the profiles loaded before are not kept
    ctl->MN_Open_Click();
    EXPECT_TRUE(c("Togglebutton3").checked());
    // the tip shows its outline with the skin, not the profile as loaded
    EXPECT_NE(vx::tipChart().chartData(), vx::geometry::Data_Saumon());
    EXPECT_NE(vx::rootChart().chartData(), vx::geometry::Data_Emplanture());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Enregistrer les modifications de New.prj ?")});
}

TEST_F(Files, OpenCancelledChangesNothingAndGivesTheWashoutFieldBack) {
    loadProfiles();
    const QString caption = f().caption();
    set("Text2", "321");
    c("Togglebutton3").setValue(1);
    dlg.answers = {vx::answer::No};   // the changes may go, then the dialog is cancelled
    ctl->MN_Open_Click();   // no file queued: cancelled
    EXPECT_EQ(fileDialogs(), 3);
    EXPECT_EQ(f().caption(), caption);
    EXPECT_EQ(text("Text2"), QStringLiteral("321"));
    EXPECT_TRUE(c("Togglebutton3").checked());
    EXPECT_TRUE(c("Text15").enabled());
    EXPECT_FALSE(c("IM_RECENT(1)").visible());
    // with no tip profile the field stays off
    vx::g().Fichier_Saumon.clear();
    dlg.answers = {vx::answer::No};
    ctl->MN_Open_Click();
    EXPECT_FALSE(c("Text15").enabled());
}

TEST_F(Files, OpenOfAMissingFileReportsItAndLeavesTheWindowAsItWas) {
    loadProfiles();
    vx::g().Projet_Courant = QStringLiteral("/old/aile.cvb");
    set("Text2", "321");
    const QString missing = work + QStringLiteral("/absent.cvb");
    dlg.files = {missing};
    dlg.answers = {vx::answer::No};
    ctl->MN_Open_Click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Enregistrer les modifications de /old/aile.cvb ?"),
                                       QStringLiteral("M26 ") + missing}));
    EXPECT_EQ(vx::g().Projet_Courant, QStringLiteral("/old/aile.cvb"));
    EXPECT_EQ(text("Text2"), QStringLiteral("321"));
    EXPECT_EQ(name(0).text(), QStringLiteral("ROOT.DAT"));
    EXPECT_TRUE(c("Text15").enabled());
    EXPECT_FALSE(c("IM_RECENT(1)").visible());
}

TEST_F(Files, RecentEntryOpensItsProjectWithoutADialog) {
    const QString cvb = project(QStringLiteral("aile.cvb"));
    vx::ini::write(vx::folder::settingsFile(), u"Recent", u" 1", cvb);
    vx::Fichiers_Recents(1);
    ASSERT_TRUE(c("IM_RECENT(1)").visible());
    ASSERT_FALSE(c("IM_RECENT(2)").visible());
    // the separator hidden at design stands above the filled list
    EXPECT_TRUE(c("IM_SEPa").visible());

    vx::folder::setCurrent(tmp.path());
    ctl->menuCommand(QStringLiteral("IM_RECENT(1)"))();
    EXPECT_EQ(fileDialogs(), 0);
    EXPECT_EQ(vx::g().Projet_Courant, cvb);
    EXPECT_EQ(f().caption(), QStringLiteral("VORLIX - ") + cvb);
    EXPECT_EQ(text("Text17"), QStringLiteral("600"));
    EXPECT_TRUE(vx::tipChart().isVisible());
    // turned by its washout exactly as after Open
    EXPECT_NE(vx::tipChart().cell(1, 2), vx::geometry::Data_Saumon().at(1, 2));
    EXPECT_TRUE(c("Text15").enabled());
    // already in the list: the list is unchanged
    EXPECT_FALSE(c("IM_RECENT(2)").visible());
    EXPECT_EQ(c("IM_RECENT(1)").caption(), cvb);
    // the next dialog starts in the project's folder
    ctl->IM_Saumon_Click();
    ASSERT_NE(lastFileDialog(), nullptr);
    EXPECT_EQ(lastFileDialog()->folder, work);
}

// ---- Save --------------------------------------------------------------------

TEST_F(Files, SaveWithoutAProjectNameOpensSaveAs) {
    // No profile shown: nothing to save, as "Sauvegarder sous" says.
    vx::g().Projet_Courant = QStringLiteral("   ");
    ctl->MN_SAVE_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("M8")});
    EXPECT_EQ(fileDialogs(), 0);

    // Profiles shown, no project name yet (the program just started): the
    // save asks for a name and writes the project there.
    loadProfiles();
    clearLog();
    vx::g().Projet_Courant.clear();
    dlg.files = {work + QStringLiteral("/premier")};
    ctl->MN_SAVE_Click();
    const auto* d = lastFileDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, QStringLiteral("save"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(vx::g().Projet_Courant, work + QStringLiteral("/premier.cvb"));
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/premier.cvb")));

    // Cancelled: nothing written, still no name.
    vx::g().Projet_Courant.clear();
    dlg.files = {QString()};
    ctl->MN_SAVE_Click();
    EXPECT_TRUE(vx::g().Projet_Courant.isEmpty());
}

TEST_F(Files, SaveWritesTheCurrentProjectAndMakesABareNameAPathOfTheProgramFolder) {
    loadProfiles();
    set("Text2", "180");
    vx::g().Projet_Courant = work + QStringLiteral("/aile.cvb");
    f().setCaption(QStringLiteral("before"));
    ctl->MN_SAVE_Click();
    EXPECT_EQ(fileDialogs(), 2);   // the two profile dialogs only
    EXPECT_EQ(vx::ini::read(work + QStringLiteral("/aile.cvb"), u"Aile", u"Corde Emplanture"), QStringLiteral("180"));
    EXPECT_EQ(vx::ini::read(work + QStringLiteral("/aile.cvb"), u"Aile", u"Emplanture"),
              work + QStringLiteral("/root.dat"));
    EXPECT_EQ(f().caption(), QStringLiteral("before"));

    vx::g().Projet_Courant = QStringLiteral("nue.cvb");
    ctl->MN_SAVE_Click();
    const QString full = QDir::toNativeSeparators(tmp.path() + QStringLiteral("/nue.cvb"));
    EXPECT_EQ(vx::g().Projet_Courant, full);
    EXPECT_TRUE(QFileInfo::exists(full));
    EXPECT_EQ(f().caption(), QStringLiteral("before"));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(Files, SaveOfANewProjectAsksForAName) {
    loadProfiles();
    for (const char* placeholder : {"New.prj", "New.PRJ"}) {
        SCOPED_TRACE(placeholder);
        vx::g().Projet_Courant = QString::fromLatin1(placeholder);
        const QString answer = work + QStringLiteral("/neuf_") + QString::fromLatin1(placeholder).right(3);
        dlg.files = {answer};
        ctl->MN_SAVE_Click();
        const auto* d = lastFileDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, QStringLiteral("save"));
        EXPECT_EQ(d->title, QStringLiteral("Fichiers Projets"));
        EXPECT_EQ(vx::g().Projet_Courant, answer + QStringLiteral(".cvb"));
        EXPECT_TRUE(QFileInfo::exists(answer + QStringLiteral(".cvb")));
        EXPECT_EQ(f().caption(), QStringLiteral("VORLIX - ") + answer + QStringLiteral(".cvb"));
    }
}

TEST_F(Files, SaveAs) {
    // both charts hidden: nothing to save
    ctl->MN_Save_Under_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("M8")});
    EXPECT_EQ(fileDialogs(), 0);

    loadProfiles();
    clearLog();
    vx::g().Projet_Courant = QStringLiteral("/before.cvb");
    QDir(work).mkdir(QStringLiteral("v1.2"));
    struct Case {
        QString answer;
        QString written;
    } cases[] = {
        {work + QStringLiteral("/sans"), work + QStringLiteral("/sans.cvb")},
        {work + QStringLiteral("/autre.txt"), work + QStringLiteral("/autre.txt")},
        {work + QStringLiteral("/blancs.cvb  "), work + QStringLiteral("/blancs.cvb")},
        // a dot in a folder's name is no extension
        {work + QStringLiteral("/v1.2/aile"), work + QStringLiteral("/v1.2/aile.cvb")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer.toStdString());
        dlg.files = {k.answer};
        ctl->MN_Save_Under_Click();
        EXPECT_EQ(vx::g().Projet_Courant, k.written);
        EXPECT_EQ(f().caption(), QStringLiteral("VORLIX - ") + k.written);
        EXPECT_EQ(vx::ini::read(k.written, u"Aile", u"Saumon"), work + QStringLiteral("/tip.dat"));
    }
    // cancelled: nothing written, the caption set again
    vx::g().Projet_Courant = QStringLiteral("/ailleurs.cvb");
    ctl->MN_Save_Under_Click();
    EXPECT_EQ(vx::g().Projet_Courant, QStringLiteral("/ailleurs.cvb"));
    EXPECT_EQ(f().caption(), QStringLiteral("VORLIX - /ailleurs.cvb"));
    EXPECT_EQ(messages(), QStringList());
    // save as adds nothing to the recent list
    EXPECT_FALSE(c("IM_RECENT(1)").visible());
}

// ---- New project -------------------------------------------------------------

TEST_F(Files, NewProject) {
    loadProfiles();
    c("Check1").setValue(1);
    c("Option1").setValue(1);
    set("Text22", "2");
    set("Text17", "700");
    clearLog();
    dlg.answers = {vx::answer::No};
    ctl->IM_NEW_PROJECT_Click();
    EXPECT_EQ(vx::g().Projet_Courant, QStringLiteral("New.prj"));
    EXPECT_EQ(f().caption(), QStringLiteral("VORLIX - New.prj"));
    EXPECT_FALSE(vx::rootChart().isVisible());
    EXPECT_FALSE(vx::tipChart().isVisible());
    EXPECT_FALSE(c("Check1").checked());
    EXPECT_FALSE(c("Option1").checked());
    for (const char* n : {"Text6", "Text7", "Text18", "Text19", "Text31", "Text32"}) EXPECT_FALSE(c(n).visible()) << n;
    EXPECT_FALSE(c("Command4").enabled());
    EXPECT_EQ(text("Text1"), QStringLiteral("20"));
    EXPECT_EQ(text("Text2"), QStringLiteral("100"));
    EXPECT_EQ(text("Text3"), QStringLiteral("100"));
    EXPECT_EQ(text("Text4"), QStringLiteral("20"));
    // numeric entry fields bring "0" inside their bounds
    EXPECT_EQ(text("Text8"), QStringLiteral("7"));
    EXPECT_EQ(text("Text9"), QStringLiteral("3"));
    EXPECT_EQ(text("Text10"), QStringLiteral("0"));
    EXPECT_EQ(text("Text11"), QStringLiteral("0,5"));
    EXPECT_EQ(name(0).text(), QString());
    EXPECT_EQ(name(1).text(), QString());
    EXPECT_FALSE(name(0).extra(QStringLiteral("BackColor")).value<QColor>().isValid());
    for (const char* e : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon"}) EXPECT_FALSE(c(e).enabled()) << e;
    // the rest of the wing and the profile paths stay
    EXPECT_EQ(text("Text22"), QStringLiteral("2"));
    EXPECT_EQ(text("Text17"), QStringLiteral("700"));
    EXPECT_EQ(vx::g().Fichier_Emplanture, work + QStringLiteral("/root.dat"));
    // the browser opens last
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.back(), QStringLiteral("B"));
}

// ---- Exchange files ----------------------------------------------------------

TEST_F(Files, ImportCutLoadsBothSidesAndNamesThemAfterTheFile) {
    QByteArray cut;
    for (int i = 0; i <= 10; ++i) {
        const double x = 100 - 10 * i;
        cut += QStringLiteral("T:0,00 XG:%1 YG:%2 XD:%3 YD:%4 \r\n")
                   .arg(vx::num::text7(x), vx::num::text7(i % 2), vx::num::text7(x * 0.8), vx::num::text7(-(i % 3)))
                   .toUtf8();
    }
    const QString file = put(QStringLiteral("aile.cut"), cut);
    dlg.files = {file};
    ctl->IM_Import_Cut_Click();
    const auto* d = lastFileDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, QStringLiteral("Fichiers CUT"));
    EXPECT_EQ(d->filters, vx::filtresDialogue(QStringLiteral("*.cut")));
    EXPECT_EQ(messages(), QStringList());

    EXPECT_EQ(vx::g().Fichier_Emplanture, work + QStringLiteral("/AILEe.dat"));
    EXPECT_EQ(vx::g().Fichier_Saumon, work + QStringLiteral("/AILEs.dat"));
    EXPECT_EQ(vx::geometry::Data_Emplanture().rowCount(), 11);
    EXPECT_EQ(vx::geometry::Data_Saumon().at(2, 1), QStringLiteral("72,0000000"));
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(name(side).text(), QStringLiteral("AILE.CUT"));
        EXPECT_EQ(name(side).extra(QStringLiteral("BackColor")).value<QColor>(), QColor(Qt::black));
    }
    EXPECT_TRUE(c("Command4").enabled());
    EXPECT_TRUE(c("Text31").visible());

    // the user keeps the files already there: the window stays as it was
    clearLog();
    set("Text5(0)", "AVANT.DAT");
    dlg.answers = {vx::answer::No};
    dlg.files = {file};
    ctl->IM_Import_Cut_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Q3")});
    EXPECT_EQ(name(0).text(), QStringLiteral("AVANT.DAT"));

    // cancelled: nothing
    clearLog();
    ctl->IM_Import_Cut_Click();
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(name(0).text(), QStringLiteral("AVANT.DAT"));
}

TEST_F(Files, ImportCutWithALineTooLongStopsWithItsMessage) {
    const QString file =
        put(QStringLiteral("long.cut"), "T:0 XG:1 YG:2 XD:3 YD:4 \r\nT:1 XG:7 YG:8 XD:9 YD:10 " + QByteArray(75, '0') + "\r\n");
    dlg.files = {file};
    ctl->IM_Import_Cut_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("M3")});
    EXPECT_EQ(name(0).text(), QString());
    EXPECT_FALSE(vx::rootChart().isVisible());
}

TEST_F(Files, ImportPltPutsThePlotIntoBothCharts) {
    loadProfiles();
    const QString file = put(QStringLiteral("dessin.plt"), "IN;\r\nPA100,200;\r\nPD300 400;\r\nPD500 100;\r\nPU;\r\n");
    dlg.files = {file};
    ctl->IM_Import_PLT_Click();
    const auto* d = lastFileDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, QStringLiteral("Fichiers PLT"));
    EXPECT_EQ(d->filters, vx::filtresDialogue(QStringLiteral("*.plt")));
    for (vx::ProfileChart* ch : {&vx::rootChart(), &vx::tipChart()}) {
        EXPECT_EQ(ch->rowCount(), 5);
        EXPECT_EQ(ch->number(3, 1), 500);
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(name(side).text(), QStringLiteral("dessin.plt"));
        EXPECT_EQ(name(side).extra(QStringLiteral("BackColor")).value<QColor>(), QColor(Qt::black));
    }
    EXPECT_EQ(vx::g().Fichier_Emplanture, QStringLiteral("dessin.plt"));
    EXPECT_EQ(vx::g().Fichier_Saumon, QStringLiteral("dessin.plt"));
    EXPECT_EQ(vx::extentBox(vx::geometry::Extent::MaxX, true).text(), QStringLiteral("500"));
    EXPECT_TRUE(c("Command4").enabled());

    // cancelled: nothing
    clearLog();
    ctl->IM_Import_PLT_Click();
    EXPECT_EQ(vx::g().Fichier_Emplanture, QStringLiteral("dessin.plt"));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(Files, ExportCutWritesTheChartsUnderTheRootName) {
    // both charts hidden: nothing
    ctl->IM_EXPORT_CUT_Click();
    EXPECT_EQ(QDir(work).entryList({QStringLiteral("*.CUT")}), QStringList());

    loadProfiles();
    clearLog();
    name(0).setText(QStringLiteral(" root.dat "));
    ctl->menuCommand(QStringLiteral("IM_EXPORT_CUT"))();
    const QString out = work + QStringLiteral("/ROOT.CUT");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("M2 ") + QDir::toNativeSeparators(out)});
    const QStringList lines = QString::fromUtf8(read(out)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 60);   // the root's rows but its last
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("T:"))) << lines.front().toStdString();
}

// ---- Profiles ----------------------------------------------------------------

TEST_F(Files, RootProfileServesAsTipWhileNoTipIsLoaded) {
    c("Togglebutton3").setValue(0);
    dlg.files = {put(QStringLiteral("naca.dat"), profile(30))};
    ctl->menuCommand(QStringLiteral("IM_NEW_Emplanture"))();
    const auto* d = lastFileDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, QStringLiteral("Fichiers Profils"));
    EXPECT_EQ(d->filters, vx::filtresDialogue(QStringLiteral("*.dat")));
    EXPECT_EQ(vx::g().Fichier_Emplanture, work + QStringLiteral("/naca.dat"));
    EXPECT_EQ(vx::g().Fichier_Saumon, vx::g().Fichier_Emplanture);
    EXPECT_EQ(name(0).text(), QStringLiteral("NACA.DAT"));
    EXPECT_EQ(name(1).text(), QStringLiteral("NACA.DAT"));
    EXPECT_TRUE(vx::rootChart().isVisible());
    EXPECT_TRUE(vx::tipChart().isVisible());
    EXPECT_TRUE(c("Text15").enabled());
    EXPECT_TRUE(c("Command4").enabled());
    for (const char* e : {"IM_Saumon", "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_BROWSE"})
        EXPECT_TRUE(c(e).enabled()) << e;
    // thickness derived from the profile: 12 % of the 100 mm chord
    EXPECT_FALSE(c("Check6").checked());
    EXPECT_EQ(text("Text1"), QStringLiteral("12"));

    // with a tip loaded, a new root leaves the tip alone
    dlg.files = {put(QStringLiteral("mince.dat"), profile(25, 0.08))};
    ctl->IM_Emplanture_Click();
    EXPECT_EQ(name(0).text(), QStringLiteral("MINCE.DAT"));
    EXPECT_EQ(name(1).text(), QStringLiteral("NACA.DAT"));
    EXPECT_EQ(vx::geometry::Data_Saumon().rowCount(), 61);
    EXPECT_EQ(vx::geometry::Data_Emplanture().rowCount(), 51);

    // cancelled: nothing
    ctl->IM_Emplanture_Click();
    EXPECT_EQ(vx::g().Fichier_Emplanture, work + QStringLiteral("/mince.dat"));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(Files, ProfileLoadsKeepTheCutFeaturesShown) {
    loadProfiles();
    c("Togglebutton3").setValue(1);
    dlg.files = {put(QStringLiteral("autre.dat"), profile(24))};
    ctl->IM_Saumon_Click();
    EXPECT_TRUE(c("Togglebutton3").checked());
    // the new tip is shown with its cut outline (skin, washout), the profile
    // under it in columns 3 and 4
    EXPECT_EQ(vx::geometry::Data_Saumon().rowCount(), 49);
    EXPECT_EQ(vx::tipChart().columnCount(), 4);
    EXPECT_NE(vx::tipChart().chartData(), vx::geometry::Data_Saumon());
    dlg.files = {put(QStringLiteral("encore.dat"), profile(26))};
    ctl->IM_Emplanture_Click();
    EXPECT_TRUE(c("Togglebutton3").checked());
    EXPECT_EQ(vx::geometry::Data_Emplanture().rowCount(), 53);
    EXPECT_EQ(vx::rootChart().columnCount(), 4);
    EXPECT_EQ(vx::tipChart().columnCount(), 4);
    EXPECT_EQ(vx::g().Fichier_Emplanture, work + QStringLiteral("/encore.dat"));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(Files, TipProfile) {
    // cancelled without a tip: the washout field stays off
    ctl->IM_Saumon_Click();
    EXPECT_FALSE(c("Text15").enabled());
    loadProfiles();
    EXPECT_EQ(name(1).text(), QStringLiteral("TIP.DAT"));
    EXPECT_EQ(vx::g().Fichier_Saumon, work + QStringLiteral("/tip.dat"));
    EXPECT_TRUE(c("Text15").enabled());
    EXPECT_EQ(text("Text4"), QStringLiteral("10"));
    // cancelled with a tip: the washout field comes back
    ctl->menuCommand(QStringLiteral("IM_New_Saumon"))();
    EXPECT_TRUE(c("Text15").enabled());
    EXPECT_EQ(vx::g().Fichier_Saumon, work + QStringLiteral("/tip.dat"));
    // a file gone since it was chosen: message 5, the name box emptied by the
    // loader and then given the chosen name
    dlg.files = {work + QStringLiteral("/parti.dat")};
    ctl->IM_Saumon_Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("M5 ")));
    EXPECT_EQ(name(1).text(), QStringLiteral("PARTI.DAT"));
    EXPECT_FALSE(c("Text15").enabled());
}

TEST_F(Files, AProfileFileWithoutPointsChangesNothingAndNothingOfItIsSaved) {
    loadProfiles();
    set("Text2", "200");
    ctl->Text2_LostFocus();
    const QString rootPath = vx::g().Fichier_Emplanture, tipPath = vx::g().Fichier_Saumon;
    const vx::PointTable root = vx::rootChart().chartData(), tip = vx::tipChart().chartData();
    auto fields = [this] {
        QStringList t;
        for (const char* n : {"Text1", "Text4", "Text2", "Text3", "Text5(0)", "Text5(1)", "GETMINPOINTY_CHART1",
                              "GETMAXPOINTY_CHART1", "GETMINPOINTY_CHART3", "GETMAXPOINTY_CHART3"})
            t << text(n);
        t << QString::number(c("Check6").value()) << QString::number(c("Check7").value());
        return t;
    };
    const QStringList before = fields();
    clearLog();
    const QString empty = put(QStringLiteral("vide.dat"), QByteArray());
    const QString title = put(QStringLiteral("titre.dat"), "NACA 0012\r\n");
    const QString junk = put(QStringLiteral("junk.dat"), QByteArray("\x00\x01\xfe\xff\r\n\x7f\x00ZZ\r\n", 10));
    // the root command and the tip command, each with every kind of file
    dlg.files = {empty, title, junk};
    for (int i = 0; i < 3; ++i) ctl->IM_Emplanture_Click();
    dlg.files = {empty, title, junk};
    for (int i = 0; i < 3; ++i) ctl->IM_Saumon_Click();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("M50 ") + empty, QStringLiteral("M50 ") + title,
                                       QStringLiteral("M50 ") + junk, QStringLiteral("M50 ") + empty,
                                       QStringLiteral("M50 ") + title, QStringLiteral("M50 ") + junk}));
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(vx::rootChart().chartData(), root);
    EXPECT_EQ(vx::tipChart().chartData(), tip);
    EXPECT_EQ(vx::g().Fichier_Emplanture, rootPath);
    EXPECT_EQ(vx::g().Fichier_Saumon, tipPath);
    EXPECT_TRUE(c("Text15").enabled());
    // what is saved is the window as it was before the failed loads
    dlg.files = {work + QStringLiteral("/aile.cvb")};
    ctl->MN_Save_Under_Click();
    const QString cvb = work + QStringLiteral("/aile.cvb");
    EXPECT_EQ(vx::ini::read(cvb, u"Aile", u"Emplanture"), rootPath);
    EXPECT_EQ(vx::ini::read(cvb, u"Aile", u"Saumon"), tipPath);
    EXPECT_EQ(vx::ini::read(cvb, u"Aile", u"Epaisseur Emplanture"), before[0]);
    EXPECT_EQ(vx::ini::read(cvb, u"Aile", u"Epaisseur Saumon"), before[1]);
}

// ---- Resampling --------------------------------------------------------------

TEST_F(Files, ResampleToAChosenCount) {
    loadProfiles();
    c("Togglebutton1").setValue(0);
    clearLog();
    // answers that give no count above 0 do nothing
    for (std::optional<QString> a : {std::optional<QString>(QStringLiteral("0")), std::optional<QString>(QStringLiteral("abc")),
                                     std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("-5")),
                                     std::optional<QString>()}) {
        dlg.inputs = {a};
        ctl->IM_NBPOINTS_Click();
        EXPECT_EQ(vx::rootChart().rowCount(), 61);
        EXPECT_FALSE(c("Togglebutton1").checked());
    }
    ASSERT_EQ(dlg.shown.size(), 5u);
    EXPECT_EQ(dlg.shown[0].kind, QStringLiteral("input"));
    EXPECT_EQ(dlg.shown[0].text, QString::fromUtf8("L'Emplanture compte 61 Pts\n Nbre de Points souhaités :"));
    EXPECT_EQ(dlg.shown[0].title, QStringLiteral("Modification du Nbre de Points de l'Emplanture"));
    EXPECT_EQ(messages(), QStringList());

    // 120 kept
    dlg.inputs = {QStringLiteral(" 120 pts")};
    dlg.answers = {vx::answer::Yes};
    ctl->IM_NBPOINTS_Click();
    EXPECT_EQ(vx::rootChart().rowCount(), 120);
    EXPECT_TRUE(c("Togglebutton1").checked());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Q0")});

    // the tip, refused: its grid comes back
    clearLog();
    const vx::PointTable tip = vx::tipChart().chartData();
    dlg.inputs = {QStringLiteral("55.5")};
    dlg.answers = {vx::answer::No};
    ctl->menuCommand(QStringLiteral("IM_NBPOINTS_SAUMON"))();
    EXPECT_EQ(dlg.shown[0].text, QString::fromUtf8("Le Saumon compte 41 Pts\n Nbre de Points souhaités :"));
    EXPECT_EQ(dlg.shown[0].title, QStringLiteral("Modification du Nbre de Points de l'Emplanture"));
    EXPECT_EQ(vx::tipChart().rowCount(), tip.rowCount());
    EXPECT_EQ(vx::tipChart().cell(5, 2), tip.at(5, 2));
}

TEST_F(Files, HarmoniseToTheOtherSidesCount) {
    loadProfiles();
    c("Togglebutton1").setValue(0);
    clearLog();
    dlg.answers = {vx::answer::Yes};
    ctl->IM_Harmoniser_Saumon_Click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Q0")});
    EXPECT_EQ(vx::tipChart().rowCount(), vx::rootChart().rowCount());
    EXPECT_TRUE(c("Togglebutton1").checked());

    // the same name on both sides is refused
    clearLog();
    name(1).setText(name(0).text());
    ctl->menuCommand(QStringLiteral("IM_EMPL_Harmoniser"))();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("M1")});
}

TEST_F(Files, HarmoniseRefusesAProfileInPercent) {
    dlg.files = {put(QStringLiteral("pour100.dat"), profile(20, 0.12, 100)), put(QStringLiteral("tip.dat"), profile(15))};
    ctl->IM_Emplanture_Click();
    ctl->IM_Saumon_Click();
    c("Togglebutton1").setValue(0);
    clearLog();
    const int rows = vx::tipChart().rowCount();
    ctl->IM_Harmoniser_Saumon_Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("structure des fichiers DAT incompatible")));
    EXPECT_FALSE(c("Togglebutton1").checked());
    EXPECT_EQ(vx::tipChart().rowCount(), rows);
}

// ---- Menu entries ------------------------------------------------------------

TEST_F(Files, EveryEntryWithACommandIsUsableAndTheOthersStayPending) {
    const QStringList wired = {"IM_NEW_PROJECT", "MN_Open", "MN_Save", "MN_Save_Under", "IM_RECENT(1)", "IM_RECENT(4)",
                               "IM_Import_Cut", "IM_Import_PLT", "IM_EXPORT_CUT", "IM_Emplanture", "IM_Saumon",
                               "IM_Harmoniser_Emplanture", "IM_Harmoniser_Saumon", "IM_NEW_Emplanture",
                               "IM_New_Saumon", "IM_EMPL_Harmoniser", "IM_SAUMON_Harmoniser", "IM_NBPOINTS",
                               "IM_NBPOINTS_SAUMON"};
    for (const QString& e : wired) {
        EXPECT_TRUE(ctl->menuCommand(e)) << e.toStdString();
        EXPECT_FALSE(vx::mainwin::isPending(f()[e])) << e.toStdString();
    }
    for (const vx::mainwin::MenuSpec& m : vx::mainwin::menus()) {
        if (m.kind != vx::mainwin::MenuSpec::Item) continue;
        if (m.name == QLatin1String("MN_QUIT") || m.name.startsWith(QLatin1String("IM_Language"))) continue;
        // The entries that open another window follow the window registry.
        bool opensWindow = false;
        for (const vx::mainwin::WindowCommand& w : vx::mainwin::windowCommands())
            opensWindow = opensWindow || m.name == QLatin1String(w.entry);
        if (opensWindow) continue;
        EXPECT_EQ(vx::mainwin::isPending(f()[m.name]), !ctl->menuCommand(m.name)) << m.name.toStdString();
    }
    EXPECT_FALSE(vx::mainwin::isPending(c("IM_DXF")));
}

// A drawing's profile goes to the side chosen; the other side keeps its
// profile unless the user says to replace it, and the fields follow as
// after a profile load.
TEST_F(Files, DxfImportReplacesTheSideChosenAndAsksForTheOther) {
    // The helper library the running program loads at its start.
    vx::Bits bits;
    vx::g().Lib_Bits = &bits;
    struct Release {
        ~Release() { vx::g().Lib_Bits = nullptr; }
    } release;
    loadProfiles();
    const int rootRows = vx::rootChart().rowCount();
    // A small closed airfoil drawn Y up: nose at (0, 0), tail at (100, 0),
    // its upper side up to 8 above the chord line, its lower side 3 below.
    const QByteArray nez = vxtest::dxfOf({"0 LWPOLYLINE", "5 2F", "8 0", "70 1", "10 0", "20 0", "10 10", "20 -3",
                                          "10 30", "20 -3", "10 60", "20 -2", "10 85", "20 -1", "10 100", "20 0",
                                          "10 85", "20 3", "10 60", "20 6", "10 30", "20 8", "10 10", "20 6"});
    dlg.files = {put(QStringLiteral("nez.dxf"), nez)};
    dlg.answers = {vx::answer::No, vx::answer::No};   // the tip; keep the root
    ctl->IM_DXF_Click();
    EXPECT_TRUE(dlg.answers.empty());
    // The side question first, then the one about the other side.
    const QStringList asked = dlg.messages();
    ASSERT_EQ(asked.size(), 2) << asked.join(u'|').toStdString();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("M83"), QStringLiteral("M84")}));
    EXPECT_EQ(dlg.shown.back().buttons, int(vx::Buttons::YesNo));
    EXPECT_EQ(vx::tipChart().rowCount(), 11);
    EXPECT_EQ(vx::rootChart().rowCount(), rootRows);
    EXPECT_EQ(name(1).text(), QStringLiteral("NEZ.DAT"));
    EXPECT_EQ(name(0).text(), QStringLiteral("ROOT.DAT"));
    EXPECT_TRUE(c("Frame6").enabled());
    // At chord 1, Y up from the leading edge: the tail on the chord line
    // first at X = 1, the upper side above it next, the nose at (0, 0).
    EXPECT_EQ(vx::geometry::Data_Saumon().at(1, 1), QStringLiteral("1,0000000"));
    EXPECT_EQ(vx::geometry::Data_Saumon().at(1, 2), QStringLiteral("0,0000000"));
    EXPECT_GT(vx::geometry::Data_Saumon().number(2, 2), 0);
    EXPECT_EQ(vx::geometry::Data_Saumon().at(6, 1), QStringLiteral("0,0000000"));
    EXPECT_EQ(vx::geometry::Data_Saumon().at(6, 2), QStringLiteral("0,0000000"));

    // The root, and yes to the tip: both take the drawing.
    dlg.files = {work + QStringLiteral("/nez.dxf")};
    dlg.answers = {vx::answer::Yes, vx::answer::Yes, vx::answer::Yes};   // replace the file, root, tip too
    ctl->IM_DXF_Click();
    EXPECT_EQ(vx::rootChart().rowCount(), 11);
    EXPECT_EQ(name(0).text(), QStringLiteral("NEZ.DAT"));

    // Cancel: nothing loaded.
    loadProfiles();
    dlg.files = {work + QStringLiteral("/nez.dxf")};
    dlg.answers = {vx::answer::Yes, vx::answer::Cancel};
    ctl->IM_DXF_Click();
    EXPECT_EQ(name(0).text(), QStringLiteral("ROOT.DAT"));
    EXPECT_EQ(name(1).text(), QStringLiteral("TIP.DAT"));
}

// A NACA 2412 drawn as 158 LINEs open at the trailing edge, beside a spar
// hole and a small arc across its upper surface: the root takes the airfoil,
// and the message names it as the user sees it. The same airfoil drawn as one
// POLYLINE gives the same profile.
TEST_F(Files, DxfImportTakesTheAirfoilBesideACircleAndAnArc) {
    vx::Bits bits;
    vx::g().Lib_Bits = &bits;
    struct Release {
        ~Release() { vx::g().Lib_Bits = nullptr; }
    } release;
    const vxtest::Naca4 s = vxtest::naca2412();
    auto import = [&](const QString& name, const QByteArray& drawing, std::deque<int> answers) {
        dlg.files = {put(name, drawing)};
        dlg.answers = std::move(answers);
        clearLog();
        ctl->IM_DXF_Click();
        EXPECT_TRUE(dlg.answers.empty()) << name.toStdString();
        return vx::geometry::Data_Emplanture();
    };
    // The message, then the root; the tip is empty and takes it too.
    const vx::PointTable lignes =
        import(QStringLiteral("lignes.dxf"), vxtest::dxfLines(s), {vx::answer::Ok, vx::answer::Yes});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("M82 contour de 159 points, 200 mm"), QStringLiteral("M83")}));
    EXPECT_EQ(name(0).text(), QStringLiteral("LIGNES.DAT"));
    ASSERT_EQ(lignes.rowCount(), 159);
    EXPECT_EQ(vx::rootChart().rowCount(), 159);
    const vx::PointTable poly =
        import(QStringLiteral("poly.dxf"), vxtest::dxfPolyline(s), {vx::answer::Yes, vx::answer::No});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("M83"), QStringLiteral("M84")}));
    EXPECT_EQ(name(0).text(), QStringLiteral("POLY.DAT"));
    ASSERT_EQ(poly.rowCount(), 159);
    // Within 0,01 mm at the chord of 200 mm (the rows in units of the chord).
    const double chord = lignes.number(1, 1);
    for (int i = 1; i <= 159; ++i) {
        EXPECT_NEAR(poly.number(i, 1) * 200 / chord, lignes.number(i, 1) * 200 / chord, 0.01) << i;
        EXPECT_NEAR(poly.number(i, 2) * 200 / chord, lignes.number(i, 2) * 200 / chord, 0.01) << i;
    }

    // A drawing whose only outline is a face below the reader's resolution:
    // the user is told what is wrong with it, and nothing is written or loaded.
    const QByteArray face = vxtest::dxfOf({"0 3DFACE", "5 F1", "8 0", "10 1", "20 1", "11 0.99999", "21 1",
                                           "12 0.99999", "22 0.99999", "13 1", "23 0.99999"});
    dlg.files = {put(QStringLiteral("face.dxf"), face)};
    clearLog();
    ctl->IM_DXF_Click();
    ASSERT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();
    EXPECT_EQ(messages().front(), QStringLiteral("Le dessin face.dxf ne contient aucun contour qui puisse être un "
                                                 "profil d'aile : il contient un contour réduit à un point. Rien "
                                                 "n'est importé."));
    EXPECT_FALSE(messages().front().contains(QStringLiteral("Invalid property value")));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/face.dat")));
    EXPECT_EQ(name(0).text(), QStringLiteral("POLY.DAT"));
    EXPECT_EQ(vx::rootChart().rowCount(), 159);
    // Three corners on one line: no area.
    dlg.files = {put(QStringLiteral("plat.dxf"), vxtest::dxfOf({"0 3DFACE", "8 0", "10 0", "20 0", "11 5", "21 0",
                                                                 "12 9", "22 0"}))};
    clearLog();
    ctl->IM_DXF_Click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("il contient une ligne"))) << messages().front().toStdString();
    EXPECT_EQ(vx::rootChart().rowCount(), 159);
}

// The same section in the one-outline layout and in the two-surface layout
// (a title, the counts, each surface from the leading edge) loads as the
// same outline through the profile entries; a two-surface file whose counts
// do not match its lines is refused with its reason and loads nothing.
TEST_F(Files, BothAirfoilLayoutsLoadAsOneOutline) {
    const vxtest::Naca4 s = vxtest::naca2412();
    auto load = [&](const QString& name, const QByteArray& bytes) {
        dlg.files = {put(name, bytes)};
        clearLog();
        ctl->IM_Emplanture_Click();
        return vx::geometry::Data_Emplanture();
    };
    const vx::PointTable selig = load(QStringLiteral("selig.dat"), vxtest::seligFile(s));
    const vx::PointTable lednicer = load(QStringLiteral("lednicer.dat"), vxtest::lednicerFile(s));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    ASSERT_EQ(selig.rowCount(), 159);
    ASSERT_EQ(lednicer.rowCount(), selig.rowCount());
    for (int i = 1; i <= selig.rowCount(); ++i) {
        EXPECT_EQ(lednicer.at(i, 1), selig.at(i, 1)) << i;
        EXPECT_EQ(lednicer.at(i, 2), selig.at(i, 2)) << i;
    }
    // Trailing edge, upper surface, leading edge, lower surface, trailing edge.
    EXPECT_GT(lednicer.number(1, 1), 0.99);
    EXPECT_GT(lednicer.number(2, 2), 0);
    EXPECT_EQ(lednicer.at(80, 1), QStringLiteral("0,0000000"));
    EXPECT_LT(lednicer.number(81, 2), 0);
    EXPECT_EQ(name(0).text(), QStringLiteral("LEDNICER.DAT"));
    EXPECT_EQ(vx::rootChart().rowCount(), 159);

    QByteArray wrong = vxtest::lednicerFile(s);
    wrong.replace("80.  80.", "80.  81.");
    load(QStringLiteral("faux.dat"), wrong);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("M51 ") + work + QStringLiteral("/faux.dat : ")));
    EXPECT_TRUE(messages().front().contains(QStringLiteral("80")) && messages().front().contains(QStringLiteral("81")));
    EXPECT_EQ(name(0).text(), QStringLiteral("LEDNICER.DAT"));
    EXPECT_EQ(vx::geometry::Data_Emplanture(), lednicer);
    EXPECT_EQ(vx::rootChart().rowCount(), 159);
}

TEST_F(Files, AnErrorInACommandIsShownAndTheMachineMadeSafe) {
    int safe = 0;
    vx::safety::setSafeStateRoutine([&] { ++safe; });
    loadProfiles();
    clearLog();
    set("Text2", "0");   // a chord of 0 cannot be scaled
    dlg.files = {put(QStringLiteral("autre.dat"), profile(10))};
    ctl->IM_Saumon_Click();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_GE(safe, 1);
    vx::safety::setSafeStateRoutine(nullptr);
}

} // namespace

// Fields the user did not touch keep their values: with the cut features
// shown (skin, aileron notch) and the tip turned by its washout, the charts
// show outlines whose extents are not the profiles'; a new tip chord derives
// the thicknesses from the profiles as loaded.
TEST_F(Files, ATipChordLeavesTheRootThicknessAsTheProfileGivesIt) {
    for (const bool cuts : {false, true}) {
        SCOPED_TRACE(cuts ? "cut features shown" : "profiles shown");
        vx::resetCharts();
        name(0).setText(QString());
        name(1).setText(QString());
        set("Text2", "100");
        set("Text3", "100");
        set("Text15", "3");
        dlg.files = {put(QStringLiteral("naca.dat"), profile(30))};
        ctl->IM_Emplanture_Click();
        c("Togglebutton3").setValue(cuts ? 1 : 0);
        ctl->Togglebutton3_Click();
        ASSERT_EQ(text("Text1"), QStringLiteral("12"));
        ASSERT_EQ(text("Text4"), QStringLiteral("12"));
        set("Text3", "80");
        ctl->Text3_LostFocus();
        EXPECT_EQ(text("Text1"), QStringLiteral("12"));
        EXPECT_EQ(text("Text4"), QStringLiteral("9"));   // 0.12 x 80 = 9.6, rounded down
        EXPECT_EQ(messages(), QStringList());
    }
}

// ---- Changes are never dropped without a question ---------------------------

// Each command that drops the project (quit, open another, new project, the
// close box) asks "save changes?" only while the project differs from its
// file; Cancel leaves everything as it was, Discard goes on, Save writes the
// file first and then goes on.
TEST_F(Files, CommandsThatDropTheProjectAskOnlyWhenItChanged) {
    enum class Action { Quit, Open, New, Close };
    struct Case {
        Action action;
        bool change;
        int answer;   // the answer given when asked
        bool asked;
        bool goesOn;
    };
    const Case cases[] = {
        {Action::Quit, false, vx::answer::Cancel, false, true},
        {Action::Quit, true, vx::answer::Cancel, true, false},
        {Action::Quit, true, vx::answer::No, true, true},
        {Action::Quit, true, vx::answer::Yes, true, true},
        {Action::Open, false, vx::answer::Cancel, false, true},
        {Action::Open, true, vx::answer::Cancel, true, false},
        {Action::Open, true, vx::answer::No, true, true},
        {Action::Open, true, vx::answer::Yes, true, true},
        {Action::New, false, vx::answer::Cancel, false, true},
        {Action::New, true, vx::answer::Cancel, true, false},
        {Action::New, true, vx::answer::No, true, true},
        {Action::Close, true, vx::answer::Cancel, true, false},
        {Action::Close, true, vx::answer::Yes, true, true},
    };
    const QString other = project(QStringLiteral("other.cvb"), "0");
    for (const Case& k : cases) {
        const int n = int(&k - cases);
        const QString cvb = project(QStringLiteral("aile.cvb"));
        const QByteArray onDisk = read(cvb);
        dlg.answers = {vx::answer::No};   // what the case before left is dropped
        dlg.files = {cvb};
        ctl->MN_Open_Click();
        ASSERT_EQ(vx::g().Projet_Courant, cvb) << n;
        ASSERT_FALSE(ctl->projetModifie()) << n;
        if (k.change) set("Text17", "750");
        EXPECT_EQ(ctl->projetModifie(), k.change) << n;
        clearLog();
        dlg.answers = {k.answer};
        dlg.files = {other};
        bool wentOn = false;
        switch (k.action) {
        case Action::Quit:
            ctl->MN_QUIT_Click();
            wentOn = calls.contains(QStringLiteral("K4"));
            break;
        case Action::Open:
            ctl->MN_Open_Click();
            wentOn = vx::g().Projet_Courant == other;
            break;
        case Action::New:
            ctl->IM_NEW_PROJECT_Click();
            wentOn = vx::g().Projet_Courant == QStringLiteral("New.prj");
            break;
        case Action::Close:
            wentOn = ctl->confirmeAbandonProjet();
            break;
        }
        int questions = 0;
        for (const auto& s : dlg.shown) questions += s.buttons == int(vx::Buttons::YesNoCancel);
        EXPECT_EQ(questions, k.asked ? 1 : 0) << n;
        EXPECT_EQ(wentOn, k.goesOn) << n;
        if (!k.goesOn) {
            // Cancel: the project, its name, its fields and its file as they were.
            EXPECT_EQ(vx::g().Projet_Courant, cvb) << n;
            EXPECT_EQ(text("Text17"), QStringLiteral("750")) << n;
            EXPECT_TRUE(ctl->projetModifie()) << n;
            EXPECT_FALSE(calls.contains(QStringLiteral("H0"))) << n;
        }
        // Saved only when the answer was Save.
        const bool saved = k.asked && k.answer == vx::answer::Yes;
        EXPECT_EQ(read(cvb) != onDisk, saved) << n;
        if (saved) {
            EXPECT_EQ(vx::ini::read(cvb, u"Aile", u"Envergure"), QStringLiteral("750")) << n;
        }
    }
}

// The project is unchanged after it is loaded, saved or started anew, and
// changes with any field or profile the file keeps; a field put back makes
// it unchanged again.
TEST_F(Files, TheProjectKnowsWhetherItDiffersFromItsFile) {
    const QString cvb = project(QStringLiteral("aile.cvb"));
    dlg.files = {cvb};
    ctl->MN_Open_Click();
    EXPECT_FALSE(ctl->projetModifie());
    set("Text2", "210");
    EXPECT_TRUE(ctl->projetModifie());
    set("Text2", "200");
    EXPECT_FALSE(ctl->projetModifie());
    c("Check1").setValue(1);
    EXPECT_TRUE(ctl->projetModifie());
    ctl->MN_SAVE_Click();
    EXPECT_FALSE(ctl->projetModifie());
    dlg.files = {put(QStringLiteral("other.dat"), profile(25))};
    ctl->IM_Saumon_Click();
    EXPECT_TRUE(ctl->projetModifie());
    dlg.answers = {vx::answer::No};
    ctl->IM_NEW_PROJECT_Click();
    EXPECT_FALSE(ctl->projetModifie());
}

// A file that holds none of a project's sections is refused with a message
// naming it: the current project, its fields and its name stay.
TEST_F(Files, AFileThatIsNoProjectIsRefusedAndTheProjectStays) {
    const QString cvb = project(QStringLiteral("aile.cvb"));
    dlg.files = {cvb};
    ctl->MN_Open_Click();
    const QByteArray notProjects[] = {QByteArray(), QByteArray("\x93\x01\xff\x00zz\r\n\x7f", 9), profile(10),
                                      QByteArray("[Autre]\r\nCle=1\r\n")};
    for (const QByteArray& bytes : notProjects) {
        const QString p = put(QStringLiteral("x.cvb"), bytes);
        clearLog();
        dlg.files = {p};
        ctl->MN_Open_Click();
        EXPECT_EQ(vx::g().Projet_Courant, cvb);
        EXPECT_EQ(text("Text2"), QStringLiteral("200"));
        EXPECT_EQ(text("Text17"), QStringLiteral("600"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains(p)) << messages()[0].toStdString();
    }
}
