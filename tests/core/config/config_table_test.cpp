/*
 * Checks how a machine table file is laid over the configuration read from the settings file, and
 * what stays untouched when that fails. A test points the Machine key at a table, or queues a path
 * as the file dialog's answer, then runs Charge_Configuration or Charge_Table. It reads the result
 * back from the global configuration, the pin tables, the form and the messages shown. This state
 * outlives a single load, so the two tests that loop over table keys call SetUp again for each
 * case. Failures are judged against copies taken before the failing load.
 */
#include "config_fixture.h"

#include "platform/numbers.h"

#include <QDir>

using vxtest::ConfigTest;

namespace {

// Gives a reference to the one global configuration, so a value that must survive another load has
// to be copied first.
auto& C() { return vx::config(); }

class ConfigTableTest : public ConfigTest {
protected:
    // Writes M.TAB afresh on each call, so calling SetUp again inside a test also drops a key that
    // setKey changed there.
    void SetUp() override {
        ConfigTest::SetUp();
        table = writeFile(QStringLiteral("M.TAB"), vxtest::kTable);
    }
    // The configuration as the settings file alone gives it.
    vx::Config_Machine settingsOnly() {
        // The result holds the settings alone only while the Machine key names no table. It is
        // returned by value, so later loads do not alter it.
        vx::Charge_Configuration();
        return C();
    }
    // Full path of M.TAB, stored under the Machine key and expected back unchanged in
    // Table_Courante.
    QString table;
};

// Compares field by field and exactly, even for doubles, since both sides should hold the very
// same loaded values. A field that is not listed here can change without these tests noticing, so
// a new one has to be added.
bool same(const vx::Config_Machine& a, const vx::Config_Machine& b) {
    auto axes = [](const vx::Axe& x, const vx::Axe& y) {
        return x.Avance == y.Avance && x.Sens == y.Sens && x.Inv == y.Inv && x.NbPas == y.NbPas && x.mm == y.mm;
    };
    return axes(a.X1, b.X1) && axes(a.X2, b.X2) && axes(a.Y1, b.Y1) && axes(a.Y2, b.Y2) &&
           a.X1_TpsMini == b.X1_TpsMini && a.V_Max == b.V_Max && a.X_Perdus == b.X_Perdus &&
           a.Machine_Largeur == b.Machine_Largeur && a.Machine_Hauteur == b.Machine_Hauteur &&
           a.Machine_Longueur == b.Machine_Longueur && a.Carte == b.Carte && a.Position_Moteur == b.Position_Moteur &&
           a.Panneau_Moteur == b.Panneau_Moteur && a.Butees == b.Butees && a.Pin_Moteur == b.Pin_Moteur &&
           a.Pin_Timer == b.Pin_Timer && a.Pin_Chauffe == b.Pin_Chauffe && a.Timer_Chauffe == b.Timer_Chauffe &&
           a.Timer_Externe == b.Timer_Externe && a.Table_Courante == b.Table_Courante;
}

TEST_F(ConfigTableTest, TheCurrentTableReplacesTheSettingsMachineKeys) {
    setSetting(QStringLiteral("Projet"), QStringLiteral("Machine"), table);
    // A value the table must not override, checked after the load together with the port.
    setSetting(QStringLiteral("Chauffe"), QStringLiteral("Timer_Chauffe"), QStringLiteral("300"));
    // The key holds a choice, not an address: 0 is expected to give port 632 below.
    setSetting(QStringLiteral("Port"), QStringLiteral("LPT"), QStringLiteral("0"));
    vx::Charge_Configuration();
    EXPECT_EQ(C().Table_Courante, table);
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - ") + table);
    EXPECT_EQ(C().X1.Avance, 2);
    EXPECT_EQ(C().Y2.Sens, 9);
    EXPECT_EQ(C().X1.mm, 0.0125);
    EXPECT_EQ(C().X_Perdus, 0.25);
    EXPECT_EQ(C().X1_TpsMini, 900);
    EXPECT_EQ(C().V_Max, 8);
    EXPECT_EQ(C().Machine_Hauteur, 400);
    EXPECT_EQ(C().Carte, QStringLiteral("PELTRA"));
    EXPECT_EQ(C().Pin_Chauffe, 1);
    // Butees is an optional, so this fails for an unset value as well as for false.
    EXPECT_EQ(C().Butees, std::optional<bool>(true));
    // Only the settings file decides these.
    EXPECT_EQ(C().Timer_Chauffe, 300);
    EXPECT_EQ(vx::g().Port_LPT, 632);
    // The form shows the table.
    EXPECT_EQ(frm().control(QStringLiteral("Combo1"), 0).text(), QStringLiteral("2"));
    // The form writes numbers with a decimal comma, as the table does, while the field itself
    // holds the double 0.0125.
    EXPECT_EQ(frm()[QStringLiteral("Text17")].text(), QStringLiteral("0,0125"));
    EXPECT_TRUE(scripted.messages().isEmpty());
}

// Each case changes one key of section Machine and reads one field back as text. Sizes below 300
// are raised to 300, so 200 and 250 both give 300 while 400 stays. For Butees, True, Vrai, -1 and
// 1 mean true, False and an empty value mean false, and a missing key means true. Carte keeps its
// first six characters: DUSKELORN becomes DUSKEL.
TEST_F(ConfigTableTest, TableKeysHaveTheirOwnMinimumsAndLimitSwitchWords) {
    // The field is a function because it has to be read after the load, not when the list of cases
    // is built.
    struct Case { const char* key; const char* text; std::function<QString()> field; const char* expected; };
    // Turns a number into text, so numeric, Boolean and text fields can share one kind of expected
    // value.
    auto n = [](double v) { return vx::num::general(v); };
    const std::vector<Case> cases = {
        {"Hauteur", "200", [&] { return n(C().Machine_Hauteur); }, "300"},
        {"Longueur", "400", [&] { return n(C().Machine_Longueur); }, "400"},
        {"Longueur", "250", [&] { return n(C().Machine_Longueur); }, "300"},
        {"Largeur", "250", [&] { return n(C().Machine_Largeur); }, "300"},
        {"Largeur", "1000,5", [&] { return n(C().Machine_Largeur); }, "1000,5"},
        {"Butees", "True", [] { return vx::num::boolText(C().Butees.value()); }, "True"},
        {"Butees", "False", [] { return vx::num::boolText(C().Butees.value()); }, "False"},
        {"Butees", "Vrai", [] { return vx::num::boolText(C().Butees.value()); }, "True"},
        {"Butees", "-1", [] { return vx::num::boolText(C().Butees.value()); }, "True"},
        {"Butees", "1", [] { return vx::num::boolText(C().Butees.value()); }, "True"},
        {"Butees", "", [] { return vx::num::boolText(C().Butees.value()); }, "False"},
        {"Butees", nullptr, [] { return vx::num::boolText(C().Butees.value()); }, "True"},
        {"Carte", "DUSKELORN", [] { return C().Carte; }, "DUSKEL"},
    };
    for (const Case& k : cases) {
        // Without a fresh table, the key changed by the case before would still be in M.TAB.
        SetUp();
        // A null QString stands for a missing key and an empty one for a key without a value. Qt
        // keeps the two apart, and for Butees they give opposite results.
        setKey(QStringLiteral("M.TAB"), QStringLiteral("Machine"), QString::fromLatin1(k.key),
               k.text ? QString::fromLatin1(k.text) : QString());
        setSetting(QStringLiteral("Projet"), QStringLiteral("Machine"), table);
        vx::Charge_Configuration();
        // Had the table been refused, the field would come from the settings and the next check
        // would test the wrong source.
        ASSERT_EQ(C().Table_Courante, table) << k.key;
        EXPECT_EQ(k.field(), QString::fromLatin1(k.expected)) << k.key << '=' << (k.text ? k.text : "(missing)");
    }
}

// A table that fails to load leaves the configuration as it was, whole, and
// says which table and key failed.
TEST_F(ConfigTableTest, AFailedTableLoadedAtStartLeavesTheSettingsConfiguration) {
    // With an axis inverted in the settings, the pin checks below also notice an inversion applied
    // twice, since a second swap undoes the first.
    setSetting(QStringLiteral("Sens"), QStringLiteral("X2_Inv"), QStringLiteral("1"));
    const vx::Config_Machine expected = settingsOnly();
    const vx::drive::PinTables expectedPins = vx::drive::pins();
    // Some texts cannot be read at all; others are valid numbers that must be refused afterwards.
    // 1E+308, for example, still fits in a double, so only a check of its size can stop it.
    const struct { const char* key; const char* section; const char* text; } cases[] = {
        {"X1_mm", "Avance", "0.0125"},   // a table takes no decimal point
        {"V_Max", "Vitesse", "abc"},
        {"X1_Inv", "sens", "7"},         // not a check-box state
        {"Position Moteur", "Machine", "3"},
        // values the drive cannot work with
        {"Y2_mm", "Avance", "0"},
        {"X2_NbPas", "Pas", "-400"},
        {"V_Max", "Vitesse", "1E+308"},
    };
    for (const auto& k : cases) {
        SetUp();
        // Set again because SetUp has just started over from fresh files; the expected values were
        // taken with this inversion.
        setSetting(QStringLiteral("Sens"), QStringLiteral("X2_Inv"), QStringLiteral("1"));
        setKey(QStringLiteral("M.TAB"), QString::fromLatin1(k.section), QString::fromLatin1(k.key), QString::fromLatin1(k.text));
        setSetting(QStringLiteral("Projet"), QStringLiteral("Machine"), table);
        vx::Charge_Configuration();
        vx::Config_Machine e = expected;
        EXPECT_TRUE(same(C(), e)) << k.key;
        // The name falls back to Default, while the settings file keeps the table's path, as
        // checked below. The next start therefore tries the same table again.
        EXPECT_EQ(C().Table_Courante, QStringLiteral("Default")) << k.key;
        EXPECT_EQ(vx::drive::pins().Bits_Sens, expectedPins.Bits_Sens) << k.key;
        EXPECT_EQ(vx::drive::pins().Bits_Sens_Inv, expectedPins.Bits_Sens_Inv) << k.key;
        // 3 is the settings' value; the table would have shown 2. The form must not keep anything
        // from the refused table.
        EXPECT_EQ(frm().control(QStringLiteral("Combo1"), 0).text(), QStringLiteral("3")) << k.key;
        ASSERT_EQ(scripted.messages().size(), 1) << k.key;
        EXPECT_TRUE(scripted.messages()[0].contains(table)) << k.key;
        EXPECT_TRUE(scripted.messages()[0].contains(QString::fromLatin1(k.key))) << k.key;
        EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("Machine")), table) << k.key;
        // Emptied so that the next case counts its own single message from zero.
        scripted.shown.clear();
    }
}

TEST_F(ConfigTableTest, AChosenTableThatFailsKeepsTheCurrentTableWhole) {
    // Inverting Y1 in the good table makes its pin tables differ from the plain ones, so a failed
    // load that reset them would show.
    setKey(QStringLiteral("M.TAB"), QStringLiteral("sens"), QStringLiteral("Y1_Inv"), QStringLiteral("1"));
    setSetting(QStringLiteral("Projet"), QStringLiteral("Machine"), table);
    vx::Charge_Configuration();
    const vx::Config_Machine before = C();
    const vx::drive::PinTables pinsBefore = vx::drive::pins();
    ASSERT_EQ(pinsBefore.Bits_Sens[7], 0);   // Y1's direction pin 7 inverted

    // The valid X1_Avance comes before the unreadable X1_mm. A load that applied keys as it read
    // them would leave Avance at 4, and the comparison below would catch it.
    const QString bad = writeFile(QStringLiteral("BAD.TAB"), "[Avance]\nX1_Avance=4\nX1_mm=x\n");
    scripted.files.push_back(bad);
    // Mode 1 takes the path from the file dialog, here the one queued just before; false says that
    // no table was loaded.
    EXPECT_FALSE(vx::Charge_Table(1));
    EXPECT_TRUE(same(C(), before));
    EXPECT_EQ(C().Table_Courante, table);
    EXPECT_EQ(vx::drive::pins().Bits_Sens, pinsBefore.Bits_Sens);
    EXPECT_EQ(vx::drive::pins().Bits_Sens_Inv, pinsBefore.Bits_Sens_Inv);
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_TRUE(scripted.messages()[0].contains(QStringLiteral("BAD.TAB")));
    EXPECT_TRUE(scripted.messages()[0].contains(QStringLiteral("X1_mm")));

    // A file that is not there.
    scripted.files.push_back(path(QStringLiteral("NONE.TAB")));
    EXPECT_FALSE(vx::Charge_Table(1));
    EXPECT_TRUE(same(C(), before));
    // The first failure's message is still in the list, so 2 means one more for the absent file.
    EXPECT_EQ(scripted.messages().size(), 2);
}

TEST_F(ConfigTableTest, AChosenTableNameGetsItsExtensionAndBecomesCurrent) {
    vx::Charge_Configuration();
    // A folder whose name holds a "." (common on Linux) still gets ".TAB" added to the name.
    QDir(dir.path()).mkpath(QStringLiteral("my.tables"));
    const QString target = path(QStringLiteral("my.tables/MACHINE.TAB"));
    QFile::copy(table, target);
    // The answer has no extension. Looking for a dot in the whole path would find the one in
    // my.tables and leave the name without .TAB, so only the file name may count.
    scripted.files.push_back(path(QStringLiteral("my.tables/MACHINE")));
    EXPECT_TRUE(vx::Charge_Table(1));
    EXPECT_EQ(C().Table_Courante, target);
    // The completed path is recorded, not the one typed, so the next start can open the file.
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("Machine")), target);
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - ") + target);
    EXPECT_EQ(C().X1.NbPas, 400);

    // Cancelling changes nothing.
    const vx::Config_Machine before = C();
    // An empty path is how the dialog reports a cancel.
    scripted.files.push_back(QString());
    EXPECT_FALSE(vx::Charge_Table(1));
    EXPECT_TRUE(same(C(), before));
}

// A table kept in a deep folder: its path, far longer than a profile-string
// buffer, is recorded whole and loaded whole at the next start.
TEST_F(ConfigTableTest, ATableInADeepFolderIsLoadedAtTheNextStart) {
    vx::Charge_Configuration();
    // Folders of 28 characters are added until the path reaches 170. The file name adds 31 more,
    // so the full path has at least 201 characters, which the check for 200 below confirms.
    QString sub;
    while (path(sub).size() < 170) sub += QStringLiteral("Configurations_sauvegardees/");
    ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
    const QString target = path(sub + QStringLiteral("Table_de_la_machine_atelier.TAB"));
    ASSERT_GE(target.size(), 200);
    ASSERT_TRUE(QFile::copy(table, target));
    scripted.files.push_back(target);
    ASSERT_TRUE(vx::Charge_Table(1));
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("Machine")), target);

    // The next start.
    vxtest::startValues();
    // The start values have wiped the configuration in memory, so the path can only come back from
    // the settings file.
    vx::Charge_Configuration();
    EXPECT_EQ(C().Table_Courante, target);
    EXPECT_EQ(C().X1.mm, 0.0125);
    EXPECT_EQ(C().X1.NbPas, 400);
    EXPECT_TRUE(scripted.messages().isEmpty()) << scripted.messages().join(u'|').toStdString();
}

TEST_F(ConfigTableTest, ModeZeroWithoutATableReturnsAtOnce) {
    // 0abc counts as 0, and a missing key is treated the same way: none of the three names a
    // table.
    for (const char* v : std::initializer_list<const char*>{"0", "0abc", nullptr}) {
        setSetting(QStringLiteral("Projet"), QStringLiteral("Machine"), v ? QString::fromLatin1(v) : QString());
        // A marker no load would produce, so even writing the default name before returning would
        // show.
        C().Table_Courante = QStringLiteral("unchanged");
        EXPECT_FALSE(vx::Charge_Table(0));
        EXPECT_EQ(C().Table_Courante, QStringLiteral("unchanged"));
    }
}

} // namespace

namespace {

// Loading the current table records it in the settings file again: a file
// with one Windows-1252 line among UTF-8 lines keeps every byte (the value
// is the one already stored), and a newly chosen table changes its own line
// only.
TEST_F(ConfigTableTest, LoadingATableLeavesTheOtherSettingsBytesAlone) {
    // The title is in UTF-8 and ends in CR LF, the Atelier line is in Windows-1252 and ends in LF,
    // so decoding the file or evening out its line ends would change bytes. The literal is split
    // after \xA9 because a hex escape takes in every hex digit that follows, and the c of coupe is
    // one.
    const QByteArray settings = QByteArray(vxtest::kSettings).replace("Machine=Default\n", "Machine=" + table.toUtf8() + "\n") +
                                "[Notes]\nTitre=D\xC3\xA9" "coupe\r\nAtelier=\xE9t\xE9\n";
    writeFile(QStringLiteral("VORLIX.INI"), settings);
    vx::Charge_Configuration();
    ASSERT_EQ(C().Table_Courante, table);
    EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), settings);

    // Same content under another name, so the stored path is the only thing that may change.
    const QString other = writeFile(QStringLiteral("N.TAB"), vxtest::kTable);
    scripted.files.push_back(other);
    ASSERT_TRUE(vx::Charge_Table(1));
    // Built from the original bytes rather than from the file read back, so damage done by either
    // load shows.
    QByteArray expected = settings;
    expected.replace("Machine=" + table.toUtf8() + "\n", "Machine=" + other.toUtf8() + "\n");
    EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), expected);
}

} // namespace
