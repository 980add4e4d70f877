/*
 * Checks the way from the configuration to the form and to disk, and back again. A typical test
 * loads the fixture's settings, edits form controls or configuration fields, saves, then reads the
 * file or loads it again. Some values are saved from the controls and others from the
 * configuration itself, so a test has to set the right one of the two. The configuration, the pin
 * tables and the globals are shared state, which is why the order of load, edit and save matters
 * in each test.
 */
#include "config_fixture.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

using vxtest::ConfigTest;

namespace {

auto& C() { return vx::config(); }
vx::Control& ctl(vx::FormModel& f, const char* name) { return f[QString::fromLatin1(name)]; }

TEST_F(ConfigTest, StoredInversionsSwapTheDirectionLevelsOncePerLoad) {
    setSetting(QStringLiteral("Sens"), QStringLiteral("X1_Inv"), QStringLiteral("1"));
    setSetting(QStringLiteral("Sens"), QStringLiteral("Y2_Inv"), QStringLiteral("1"));
    // A second load over swapped tables would swap them back, so the same levels after both rounds
    // show that nothing piles up.
    for (int load = 0; load < 2; ++load) {   // every load starts from fresh tables
        vx::Charge_Configuration();
        const auto& t = vx::drive::pins();
        // Tables are indexed by pin, and pin p carries bit 2^(p-2). X1 uses pin 2, so its level 1
        // moves to the inverse table; Y2 uses pin 8, so 64 moves. X2 on pin 4 is not inverted and
        // keeps its 4.
        EXPECT_EQ(t.Bits_Sens[2], 0);
        EXPECT_EQ(t.Bits_Sens_Inv[2], 1);
        EXPECT_EQ(t.Bits_Sens[8], 0);
        EXPECT_EQ(t.Bits_Sens_Inv[8], 64);
        EXPECT_EQ(t.Bits_Sens[4], 4);
        EXPECT_EQ(t.Bits_Sens_Inv[4], 0);
        // An inversion touches the direction tables only; the step table keeps its bit.
        EXPECT_EQ(t.Bits_Pas[2], 1);
        EXPECT_EQ(ctl(frm(), "Check2").value(), 1);
        EXPECT_EQ(ctl(frm(), "Check4").value(), 0);
        EXPECT_EQ(ctl(frm(), "Check8").value(), 1);
    }
}

TEST_F(ConfigTest, AnXInversionOfTwoSwapsButAYInversionOfTwoOnlyGreysTheBox) {
    setSetting(QStringLiteral("Sens"), QStringLiteral("X1_Inv"), QStringLiteral("2"));
    setSetting(QStringLiteral("Sens"), QStringLiteral("Y1_Inv"), QStringLiteral("2"));
    vx::Charge_Configuration();
    const auto& t = vx::drive::pins();
    // X1 on pin 2 is swapped, so its level drops to 0. Y1 on pin 6 keeps 2^(6-2) = 16, although
    // both boxes show 2.
    EXPECT_EQ(t.Bits_Sens[2], 0);
    EXPECT_EQ(t.Bits_Sens[6], 16);
    EXPECT_EQ(ctl(frm(), "Check2").value(), 2);
    EXPECT_EQ(ctl(frm(), "Check6").value(), 2);
}

TEST_F(ConfigTest, TheFormShowsEveryValueOfTheConfiguration) {
    setSetting(QStringLiteral("Port"), QStringLiteral("LPT"), QStringLiteral("0"));
    setSetting(QStringLiteral("Machine"), QStringLiteral("Panneau Moteur"), QStringLiteral("1"));
    setSetting(QStringLiteral("Machine"), QStringLiteral("Position Moteur"), QStringLiteral("1"));
    setSetting(QStringLiteral("Chauffe"), QStringLiteral("Timer_Externe"), QStringLiteral("0"));
    // The lower-case text must still select the XYUV entry, at index 1. The fixture's settings
    // have no Gcode section, so these two writes create it.
    setSetting(QStringLiteral("Gcode"), QStringLiteral("Axes"), QStringLiteral("xyuv"));
    setSetting(QStringLiteral("Gcode"), QStringLiteral("S_Max"), QStringLiteral("2,5"));
    vx::Charge_Configuration();
    auto& f = frm();
    EXPECT_EQ(ctl(f, "Combo_Gcode").listIndex(), 1);
    EXPECT_EQ(ctl(f, "Text_SMax").text(), QStringLiteral("2,5"));
    // The boxes go by axis, X1, X2, Y1, Y2, with the step pin before the direction pin.
    // X1_Avance=3 and X1_Sens=2 give "3", "2" for the first pair.
    const char* combos[] = {"3", "2", "5", "4", "7", "6", "9", "8"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.control(QStringLiteral("Combo1"), i).text(), QString::fromLatin1(combos[i])) << i;
    EXPECT_EQ(ctl(f, "Text1").text(), QStringLiteral("200"));
    EXPECT_EQ(ctl(f, "Text4").text(), QStringLiteral("200"));
    EXPECT_EQ(f.control(QStringLiteral("P_Perdus"), 0).text(), QStringLiteral("0"));
    EXPECT_EQ(ctl(f, "Text17").text(), QStringLiteral("0,00625"));
    EXPECT_EQ(ctl(f, "Text13").text(), QStringLiteral("0,00625"));
    EXPECT_EQ(ctl(f, "Text7").text(), QStringLiteral("800"));
    EXPECT_EQ(ctl(f, "Text6").text(), QStringLiteral("500"));
    EXPECT_EQ(ctl(f, "Text8").text(), QStringLiteral("300"));
    EXPECT_EQ(ctl(f, "Combo2").text(), QStringLiteral("KORVEN"));
    // Option1 and Option2 show the port: LPT=0 loads as 632, the second one. Combo3 holds the
    // motor position, and Option6 and Option7 the motor panel.
    EXPECT_EQ(ctl(f, "Option1").value(), 0);
    EXPECT_EQ(ctl(f, "Option2").value(), 1);
    EXPECT_EQ(ctl(f, "Check1").value(), 0);
    EXPECT_EQ(ctl(f, "Combo3").listIndex(), 1);
    EXPECT_EQ(ctl(f, "Option6").value(), 0);
    EXPECT_EQ(ctl(f, "Option7").value(), 1);
    EXPECT_EQ(ctl(f, "ComboP").text(), QStringLiteral("16"));
    EXPECT_EQ(ctl(f, "ComboT").text(), QStringLiteral("10"));
    EXPECT_EQ(ctl(f, "ComboM").text(), QStringLiteral("17"));
    // Limit switches are unset until a table sets them: shown "Off".
    EXPECT_EQ(f.control(QStringLiteral("Option8"), 0).value(), 0);
    EXPECT_EQ(f.control(QStringLiteral("Option8"), 1).value(), 1);

    // A port other than 888 is the second port; a value a control refuses ends
    // the display there, the controls before it showing the new values.
    vx::g().Port_LPT = 1234;
    C().Carte = QStringLiteral("FORNIX");
    C().Position_Moteur = 2;
    // Panel 0 would move the choice from Option7 to Option6. Option7 still being set at the end
    // shows that the display stopped at the motor position, before it reached the panel.
    C().Panneau_Moteur = 0;
    vx::drive::Init_Table_Pins();
    try {
        vx::Affiche_Configuration(f);
        ADD_FAILURE() << "a motor position of 2 was accepted";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    // The board and the port come before the motor position, so they already show FORNIX and the
    // second port.
    EXPECT_EQ(ctl(f, "Combo2").text(), QStringLiteral("FORNIX"));
    EXPECT_EQ(ctl(f, "Option2").value(), 1);
    EXPECT_EQ(ctl(f, "Option7").value(), 1);
}

// ---- saves ----

vx::Config_Machine loadAgain() {
    vx::config() = vx::Config_Machine{};
    vx::blocDefauts() = vx::Bloc_Defauts{};
    vx::Charge_Configuration();
    return vx::config();
}

TEST_F(ConfigTest, ASavedConfigurationLoadsBackTheSame) {
    vx::Charge_Configuration();
    auto& f = frm();
    // Values as the form's handlers leave them.
    ctl(f, "Text17").setText(QStringLiteral("0,0125"));
    // Text2 holds X2's step count, box 7 of Combo1 is Y2's direction pin and Check4 is X2's
    // inversion. The save takes these from the controls.
    ctl(f, "Text2").setText(QStringLiteral("400"));
    f.control(QStringLiteral("Combo1"), 7).setText(QStringLiteral("9"));
    ctl(f, "Check4").setValue(1);
    // Set in the configuration only: the form still shows 0 lost steps, yet 0.5 is what must come
    // back. Writing these fields from the controls would lose the change.
    C().X_Perdus = 0.5;
    C().Machine_Largeur = 812.5;
    C().Position_Moteur = 1;
    C().Panneau_Moteur = 1;
    C().Carte = QStringLiteral("PELTRA");
    C().Pin_Chauffe = 14;
    C().V_Max = 7.5;
    C().Gcode_Axes = QStringLiteral("XYUV");
    C().Gcode_SMax = 255.5;
    vx::blocDefauts().Marge_Gauche = 12.5;
    vx::g().Langue = QStringLiteral("2");
    // The port is saved from this pair of buttons. The second one means 632, stored as LPT=0.
    ctl(f, "Option1").setValue(0);
    ctl(f, "Option2").setValue(1);
    vx::Save_Configuration(f);
    EXPECT_TRUE(scripted.messages().isEmpty());

    const vx::Config_Machine a = loadAgain();
    EXPECT_EQ(a.X1.mm, 0.0125);
    EXPECT_EQ(a.X2.NbPas, 400);
    EXPECT_EQ(a.Y2.Sens, 9);
    EXPECT_EQ(a.X2.Inv, 1);
    EXPECT_EQ(a.X_Perdus, 0.5);
    EXPECT_EQ(a.Machine_Largeur, 812.5);
    EXPECT_EQ(a.Position_Moteur, 1);
    EXPECT_EQ(a.Panneau_Moteur, 1);
    EXPECT_EQ(a.Carte, QStringLiteral("PELTRA"));
    EXPECT_EQ(a.Pin_Chauffe, 14);
    EXPECT_EQ(a.V_Max, 7.5);
    EXPECT_EQ(a.Gcode_Axes, QStringLiteral("XYUV"));
    EXPECT_EQ(a.Gcode_SMax, 255.5);
    EXPECT_EQ(vx::blocDefauts().Marge_Gauche, 12.5);
    EXPECT_EQ(vx::g().Langue, QStringLiteral("2"));
    EXPECT_EQ(vx::g().Port_LPT, 632);
    EXPECT_EQ(setting(QStringLiteral("Port"), QStringLiteral("LPT")), QStringLiteral("0"));
    EXPECT_EQ(vx::drive::pins().Bits_Sens[4], 0);   // X2's inversion applied again
}

TEST_F(ConfigTest, ATableIsWrittenKeyByKeyInItsOrder) {
    vx::Charge_Configuration();
    // An unset value would leave the Butees key out; false has to be written as "False".
    C().Butees = false;
    // The scripted answer has no extension; the save adds .TAB, and the current table and the form
    // caption take the full name.
    scripted.files.push_back(path(QStringLiteral("MACHINE2")));
    vx::Save_Table(frm(), 1);
    const QString target = path(QStringLiteral("MACHINE2.TAB"));
    EXPECT_EQ(C().Table_Courante, target);
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - ") + target);
    // Compared byte for byte, so section order, key order, CRLF line ends and the decimal comma
    // all count. The Gcode lines come from the defaults, as the settings file has no such section.
    const QByteArray expected =
        "[Avance]\r\nX1_Avance=3\r\nX2_Avance=5\r\nY1_Avance=7\r\nY2_Avance=9\r\n"
        "X1_mm=0,00625\r\nX2_mm=0,00625\r\nY1_mm=0,00625\r\nY2_mm=0,00625\r\n"
        "[Pas Perdus]\r\nX_Perdus=0\r\n"
        "[sens]\r\nX1_Sens=2\r\nX2_Sens=4\r\nY1_Sens=6\r\nY2_Sens=8\r\nX1_Inv=0\r\nX2_Inv=0\r\nY1_Inv=0\r\nY2_Inv=0\r\n"
        "[Pas]\r\nX1_NbPas=200\r\nX2_NbPas=200\r\nY1_NbPas=200\r\nY2_NbPas=200\r\n"
        "[Vitesse]\r\nX1_TpsMini=1000\r\nV_Max=6\r\n"
        "[Machine]\r\nLargeur=800\r\nHauteur=300\r\nLongueur=500\r\nPosition Moteur=0\r\nPanneau Moteur=0\r\n"
        "Carte=KORVEN\r\nButees=False\r\n"
        "[Chauffe]\r\nTimer_Chauffe=250\r\nTimer_Externe=1\r\n"
        "[Pins]\r\nPin_Moteur=17\r\nPin_Timer=10\r\nPin_Chauffe=16\r\n"
        "[Gcode]\r\nAxes=XYZA\r\nS_Max=1000\r\n";
    EXPECT_EQ(readFile(QStringLiteral("MACHINE2.TAB")), expected);

    // Saved again to the current table: the same content, and the table loads
    // back (limit switches off stay off).
    vx::Save_Table(frm(), 0);
    EXPECT_EQ(readFile(QStringLiteral("MACHINE2.TAB")), expected);
    // Records the table's path in the settings file. The reload below needs it to find the table,
    // since loadAgain also clears Table_Courante.
    vx::Save_Table_Courante();
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("Machine")), target);
    const vx::Config_Machine a = loadAgain();
    EXPECT_EQ(a.Table_Courante, target);
    EXPECT_EQ(a.Butees, std::optional<bool>(false));
}

TEST_F(ConfigTest, UnsetLimitSwitchesAndTheBoardsPinsAreLeftOut) {
    vx::Charge_Configuration();
    vx::g().Mode_USB = -1;
    C().Pin_Chauffe = 16;
    C().Pin_Moteur = 32;
    // Written after the load, so the file holds 15 while the configuration holds 32. The 15
    // surviving the save shows that the pin was skipped and not rewritten with an equal value.
    setSetting(QStringLiteral("Pins"), QStringLiteral("Pin_Moteur"), QStringLiteral("15"));
    // With the current table "Default", mode 0 writes the machine keys to VORLIX.INI itself.
    vx::Save_Table(frm(), 0);
    EXPECT_EQ(setting(QStringLiteral("Pins"), QStringLiteral("Pin_Moteur")), QStringLiteral("15"));
    // Not set: the key is not added, not even empty.
    EXPECT_EQ(setting(QStringLiteral("Machine"), QStringLiteral("Butees")), QStringLiteral("<none>"));
}

TEST_F(ConfigTest, SaveAsNeverEmptiesAnExistingTableBeforeItsContentIsReady) {
    vx::Charge_Configuration();
    const QByteArray old = "[Avance]\r\nX1_Avance=4\r\n";
    writeFile(QStringLiteral("OLD.TAB"), old);
    // Text that is not a number makes the save throw while it gathers the values. The old table
    // must still be whole then, so the target may be written only once the content is complete.
    frm()[QStringLiteral("Text15")].setText(QStringLiteral("abc"));
    scripted.files.push_back(path(QStringLiteral("OLD.TAB")));
    EXPECT_THROW(vx::Save_Table(frm(), 1), vx::VxError);
    EXPECT_EQ(readFile(QStringLiteral("OLD.TAB")), old);
    EXPECT_EQ(C().Table_Courante, QStringLiteral("Default"));

    // Cancelled: nothing written, the current table kept.
    frm()[QStringLiteral("Text15")].setText(QStringLiteral("0,01"));
    // A null name stands for a cancelled dialog. The valid number set just before keeps the bad
    // text from being what stops this save.
    scripted.files.push_back(QString());
    vx::Save_Table(frm(), 1);
    EXPECT_EQ(C().Table_Courante, QStringLiteral("Default"));
    EXPECT_EQ(readFile(QStringLiteral("OLD.TAB")), old);

    // A folder that does not exist: the save fails before anything is copied.
    scripted.files.push_back(path(QStringLiteral("none/NEW.TAB")));
    // Text17 is X1's step length. The configuration keeping 0.00625 shows that a failed save does
    // not take over the edited 0,5.
    frm()[QStringLiteral("Text17")].setText(QStringLiteral("0,5"));
    EXPECT_THROW(vx::Save_Table(frm(), 1), vx::VxError);
    EXPECT_EQ(C().X1.mm, 0.00625);
}

TEST_F(ConfigTest, SaveConfigurationSkipsAFailingTableSaveAndReportsAFailedWrite) {
    vx::Charge_Configuration();
    vx::blocDefauts().Bloc_Hauteur = 150;
    // The empty step length makes the table part fail. The block height of 150 must reach the file
    // all the same, as must the port.
    frm()[QStringLiteral("Text17")].setText(QString());   // the machine keys cannot be saved
    vx::Save_Configuration(frm());
    EXPECT_EQ(setting(QStringLiteral("Bloc"), QStringLiteral("Hauteur")), QStringLiteral("150"));
    EXPECT_EQ(setting(QStringLiteral("Port"), QStringLiteral("LPT")), QStringLiteral("-1"));

    // A current table in a folder that is gone: the failure is shown.
    frm()[QStringLiteral("Text17")].setText(QStringLiteral("0,01"));
    C().Table_Courante = path(QStringLiteral("gone/T.TAB"));
    // Saving to the current table shows a write failure as a message, where the save under a new
    // name above throws. The count of one also shows that the table part skipped earlier displayed
    // nothing.
    vx::Save_Table(frm(), 0);
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_TRUE(scripted.messages()[0].contains(QStringLiteral("T.TAB")));
}

TEST_F(ConfigTest, TheCurrentProjectIsRecorded) {
    vx::g().Projet_Courant = QStringLiteral("/home/u/aile.cvb");
    vx::Save_Projet_Courant();
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), QStringLiteral("/home/u/aile.cvb"));

    // A run that opened no project records none, so the next start reopens nothing
    // and shows no message.
    vx::g().Projet_Courant = QString();
    vx::Save_Projet_Courant();
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), QStringLiteral("0"));
}

} // namespace

TEST_F(ConfigTest, ShownWithTheBoardPluggedTheBoardTablesApply) {
    vx::Charge_Configuration();
    vx::g().Mode_USB = -1;
    // Showing the form is enough to switch tables; no new load is needed. Direction pin 2 now
    // gives 128 where the parallel port tables give 1.
    vx::Affiche_Configuration(frm());
    EXPECT_EQ(vx::drive::pins().Bits_Sens[2], 128);
    EXPECT_EQ(vx::drive::pins().Bits_Pas[3], 64);
    EXPECT_EQ(vx::drive::pins().Bits_Sens_Inv[2], 0);
    // The mode is a global that outlives this test object, so it is put back for what runs next.
    vx::g().Mode_USB = 0;
}

// A settings file that cannot be written is reported once by a full save,
// however many of its writes fail (the table, the block defaults, the port).
TEST_F(ConfigTest, ASettingsFileThatCannotBeWrittenIsReportedOnce) {
    vx::Charge_Configuration();
    QFile::remove(path(QStringLiteral("VORLIX.INI")));
    // A folder with the file's name makes each write fail, whatever rights the user running the
    // tests has. The file has to be removed first, or mkdir would fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VORLIX.INI")));
    // Drops what was shown up to here, so the count below covers the save alone.
    scripted.shown.clear();
    vx::Save_Configuration(frm());
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_TRUE(scripted.messages().front().contains(QStringLiteral("VORLIX.INI")));
}
