// The main window's load, activation and unload, the chart option boxes and
// the language choice, on the model alone.
#include "core/config.h"
#include "mainfixture.h"
#include "platform/inifile.h"
#include "drive/heat.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "platform/machineio.h"
#include "ui/common/driveevents_ui.h"

namespace {

using Fixture = MainFixture;

TEST_F(Fixture, LoadRunsStartUpThenShowsNoBoardAndConnects) {
    c("Led_USB").setValue(1);
    ctl->Form_Load();
    EXPECT_EQ(calls.join(u' '), QStringLiteral("I USB"));
    EXPECT_EQ(c("Led_USB").value(), 2);
    // the alignment list shows the choice of the initial sweep "1" between
    // chords of 100: the user's
    EXPECT_EQ(c("Combo1").listIndex(), 3);
    EXPECT_EQ(text("zFleche"), QStringLiteral("1"));
}

TEST_F(Fixture, LoadKeepsTheAlignmentThatAProjectPickedBack) {
    vx::mainwin::services().Init_Programme = [this](const vx::StartupHooks&) {
        set("Text2", "200");
        set("Text3", "150");
        set("zFleche", "25");
    };
    ctl->Form_Load();
    EXPECT_EQ(c("Combo1").listIndex(), 1);
    EXPECT_EQ(text("zFleche"), QStringLiteral("25"));
}

TEST_F(Fixture, LoadGivesTheStartUpTheWindowsOwnDisplayRoutines) {
    // The start-up names a former on the root side and finds both charts:
    // its hooks must put the window in former mode and allow GO.
    rootShown = tipShown = true;
    c("Command4").setEnabled(false);
    vx::mainwin::services().Init_Programme = [this](const vx::StartupHooks& hooks) {
        ASSERT_TRUE(hooks.Maj_Affichage_Profils);
        ASSERT_TRUE(hooks.Maj_Mode_Aile_Couple);
        EXPECT_FALSE(hooks.finProcessus);
        c("Text5(0)").setText(QStringLiteral("couple.fus"));
        hooks.Maj_Affichage_Profils();
        hooks.Maj_Mode_Aile_Couple();
    };
    ctl->Form_Load();
    EXPECT_TRUE(c("Command4").enabled());
    EXPECT_EQ(text("Text5(0)"), QStringLiteral("COUPLE.FUS"));
    EXPECT_FALSE(c("Label16").visible());
}

TEST_F(Fixture, ActivationSequence) {
    vx::config().Timer_Chauffe = 250;
    vx::config().V_Max = 6;
    vx::g().Type_BA = 2;
    vx::g().Type_Saignee = 1;
    vx::g().Langue = QStringLiteral("0");
    vx::drive::reglage().Valeur_Chauffe = 0;
    c("HScroll1").setValue(8);
    c("Check1").setValue(1);
    c("Togglebutton2").setValue(1);
    set("Text4", "25");
    rootShown = true;
    tipShown = false;
    clearLog();
    ctl->Form_Activate();

    // heat off first
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.front(), QStringLiteral("H0"));
    // remembered shapes selected
    EXPECT_EQ(c("Combo3").listIndex(), 2);
    EXPECT_EQ(c("Combo4").listIndex(), 1);
    // chart pop-ups off the menu bar
    EXPECT_FALSE(c("mnupopAction").visible());
    EXPECT_FALSE(c("mnupopActions").visible());
    // a heat level of 0 puts the heat slider at 1
    EXPECT_EQ(c("HScroll11").value(), 1);
    EXPECT_DOUBLE_EQ(c("HScroll11").maximum(), 250);
    // the feed slider cannot pass the highest speed
    EXPECT_DOUBLE_EQ(c("HScroll1").maximum(), 6);
    EXPECT_EQ(c("HScroll1").value(), 6);
    EXPECT_EQ(text("Indice1"), QStringLiteral("6"));
    // only the root chart: its read-outs, no cut
    EXPECT_TRUE(c("Text18").visible());
    EXPECT_FALSE(c("Text6").visible());
    EXPECT_FALSE(c("Command4").enabled());
    EXPECT_FALSE(c("IM_Harmoniser_Saumon").enabled());
    // "Axes On" unchecked and checked again: its handler redrew the charts
    EXPECT_EQ(c("Togglebutton2").value(), 1);
    EXPECT_EQ(calls.count(QStringLiteral("E")), 2);
    EXPECT_EQ(c("Togglebutton2").caption(), QStringLiteral("Axes On"));
    // the language applied: file set, entry ticked, window translated
    EXPECT_EQ(vx::g().Langue, QStringLiteral("0"));
    EXPECT_TRUE(vx::g().Fichier_Langue.endsWith(QStringLiteral("Francais.lng")));
    EXPECT_TRUE(c("IM_Language(0)").checked());
    EXPECT_EQ(c("Combo1").items().size(), 4);
    // the washout handler ran (tip profile turned)
    EXPECT_TRUE(calls.contains(QStringLiteral("V1")));
    // spar depth maximum from the tip thickness; the lower spar slot ticked again
    EXPECT_DOUBLE_EQ(c("Text10").maximum(), 12);
    EXPECT_EQ(c("Check1").value(), 1);
}

TEST_F(Fixture, ActivationOfAnUnchangedProjectNeverShowsItModified) {
    // The activation puts back the remembered shapes and unticks and ticks
    // the lower spar slot, all project fields: the title must not pass
    // through "*" on the way (a window manager closing the window then would
    // meet a question about a project nobody changed).
    vx::g().Type_BA = 2;
    vx::g().Type_Saignee = 1;
    c("Check1").setValue(1);
    ctl->marqueProjetEnregistre();
    std::vector<bool> seen;
    QObject::connect(ctl, &vx::mainwin::MainController::modifiedChanged, [&](bool m) { seen.push_back(m); });
    ctl->Form_Activate();
    EXPECT_TRUE(seen.empty()) << seen.size() << " changes of the modified state";
    EXPECT_FALSE(ctl->projetModifie());
    // A project already changed stays changed through the activation.
    set("Text2", "321");
    ASSERT_TRUE(ctl->projetModifie());
    seen.clear();
    ctl->Form_Activate();
    EXPECT_TRUE(ctl->projetModifie());
    EXPECT_TRUE(seen.empty() || seen.back());
}

TEST_F(Fixture, ActivationWithBothChartsAllowsACut) {
    rootShown = tipShown = true;
    vx::drive::reglage().Valeur_Chauffe = 125;
    ctl->Form_Activate();
    EXPECT_TRUE(c("Command4").enabled());
    EXPECT_TRUE(c("Togglebutton3").visible());
    EXPECT_TRUE(c("Text31").visible());
    EXPECT_TRUE(c("IM_Harmoniser_Emplanture").enabled());
    EXPECT_TRUE(c("IM_BROWSE").enabled());
    EXPECT_EQ(c("HScroll11").value(), 125);
    EXPECT_EQ(text("Indice"), QStringLiteral("50"));
}

TEST_F(Fixture, LanguageChoiceStoresTranslatesAndTicks) {
    QFile ini(tmp.path() + QStringLiteral("/VORLIX.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Langue]\r\nLangue=0\r\n");
    ini.close();
    ctl->IM_Language_Click(1);
    EXPECT_EQ(vx::g().Langue, QStringLiteral("1"));
    QFile written(tmp.path() + QStringLiteral("/VORLIX.INI"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The index alone, without a blank in front (so without quotes).
    EXPECT_TRUE(written.readAll().contains("Langue=1\r\n"));
    EXPECT_EQ(vx::g().Fichier_Langue, QDir::toNativeSeparators(tmp.path() + QStringLiteral("/lang/Anglais.lng")));
    EXPECT_FALSE(c("IM_Language(0)").checked());
    EXPECT_TRUE(c("IM_Language(1)").checked());
    EXPECT_EQ(c("Frame9").caption(), QStringLiteral("Heat"));
    EXPECT_EQ(c("Combo1").items().front(), QStringLiteral("Trailing edge"));
    EXPECT_EQ(c("Combo3").items().at(1), QStringLiteral("Rectangle"));
    ctl->IM_Language_Click(0);
    EXPECT_EQ(c("Frame9").caption(), QStringLiteral("Chauffe"));
}

TEST_F(Fixture, UnloadSequenceEndsWithCodeFour) {
    int safe = 0;
    vx::safety::setSafeStateRoutine([&] { ++safe; calls << "S"; });
    bool unloaded = false;
    QObject::connect(ctl, &vx::mainwin::MainController::unloaded, ctl, [&] { unloaded = true; });
    ctl->Form_Unload();
    EXPECT_EQ(calls.join(u' '), QStringLiteral("H0 S F2 U S K4"));
    EXPECT_TRUE(unloaded);
    // a failing step does not keep the process alive
    clearLog();
    vx::mainwin::services().unloadOtherForms = [] { throw vx::VxError(5, QStringLiteral("refused")); };
    ctl->Form_Unload();
    EXPECT_EQ(calls.join(u' '), QStringLiteral("H0 S F2 S K4"));
    vx::safety::setSafeStateRoutine(nullptr);
}

TEST_F(Fixture, UnloadLeavesHeatAndMotorsOffOnTheMachine) {
    vx::io::FakeClock clock;
    vx::io::RecordingMachine m(&clock);
    vx::io::setPort(&m);
    vx::io::setBoard(&m);
    vx::io::setClock(&clock);
    vx::config().Pin_Chauffe = 16;   // control bit 2
    vx::config().Pin_Moteur = 17;    // control bit 3, set = motors off
    vx::g().Port_LPT = 888;
    vx::g().Mode_USB = 0;
    vx::g().Flag_Stop = 0;
    vx::drive::installeEtatSur();
    vx::installeDriveEventsUi();
    vx::mainwin::services().Chauffe_OnOff = vx::drive::Chauffe_OnOff;
    m.out(890, 0x04);   // heat on, motors on
    vx::drive::reglage().PB_Chauffe = 1;
    c("PB_Chauffe").setValue(1);

    ctl->Form_Unload();
    EXPECT_EQ(m.reg(2) & 0x04, 0);   // heat off
    EXPECT_NE(m.reg(2) & 0x08, 0);   // motors off
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_EQ(c("PB_Chauffe").value(), 0);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
    EXPECT_EQ(calls.back(), QStringLiteral("K4"));

    vx::safety::setSafeStateRoutine(nullptr);
    vx::io::setPort(nullptr);
    vx::io::setBoard(nullptr);
    vx::io::setClock(nullptr);
}

TEST_F(Fixture, QuitSwitchesTheHeatOffBeforeStoringTheList) {
    ctl->MN_QUIT_Click();
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls.mid(0, 2), (QStringList{QStringLiteral("H0"), QStringLiteral("F2")}));
    EXPECT_EQ(calls.back(), QStringLiteral("K4"));
}

TEST_F(Fixture, CutFeaturesBox) {
    vx::g().Fichier_Emplanture = QStringLiteral("root.dat");
    set("Text15", "2");
    c("Combo3").setListIndex(1);
    clearLog();
    c("Togglebutton3").setValue(1);
    EXPECT_EQ(c("Togglebutton3").caption(), QString::fromUtf8("Découpes On"));
    EXPECT_EQ(calls.join(u' '), QStringLiteral("M A3 A1 M X"));
    EXPECT_TRUE(c("VScroll2").visible());
    clearLog();
    c("Togglebutton3").setValue(0);
    EXPECT_EQ(c("Togglebutton3").caption(), QString::fromUtf8("Découpes Off"));
    EXPECT_EQ(calls.join(u' '), QStringLiteral("M R1 R3 R3 V2 X"));
    EXPECT_FALSE(c("VScroll2").visible());
    // with no root profile the charts are not replaced
    vx::g().Fichier_Emplanture.clear();
    c("Togglebutton3").setValue(1);
    clearLog();
    c("Togglebutton3").setValue(0);
    EXPECT_EQ(calls.join(u' '), QStringLiteral("M R3 V2 X"));
}

TEST_F(Fixture, AxesBoxKeepsTheZoom) {
    double left[2] = {50, 50}, right[2] = {5850, 7150};
    auto& s = vx::mainwin::services();
    s.plotBounds = [&](bool root) { return std::pair<double, double>(left[root ? 0 : 1], right[root ? 0 : 1]); };
    s.setPlotBounds = [&](bool root, double l, double r) {
        left[root ? 0 : 1] = l;
        right[root ? 0 : 1] = r;
    };
    s.Echelle_Graphiques = [&] {
        calls << "E";
        right[0] = right[1] = 6500;
    };
    c("Togglebutton2").setValue(1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("E")});
    EXPECT_DOUBLE_EQ(right[0], 5850);
    EXPECT_DOUBLE_EQ(right[1], 7150);
    EXPECT_EQ(c("Togglebutton2").caption(), QStringLiteral("Axes On"));
    c("Togglebutton2").setValue(0);
    EXPECT_EQ(c("Togglebutton2").caption(), QStringLiteral("Axes Off"));
}

} // namespace
