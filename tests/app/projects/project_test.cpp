// Project files: the save's exact content, loading every kind of key, re-saves
// in place, and the failures (missing file, file that cannot be written).
#include "app/project.h"
#include "projects_fixture.h"

#include <QFileInfo>

namespace {

using vxtest::ProjectsTest;
using ProjectFile = ProjectsTest;

// Every field a project holds, with decimals where a field takes them.
void fillWing() {
    // The values are chosen to differ from field to field where they can, so that two keys swapped
    // by a save or a load show up. kSaved below is the file these fields must give; change both
    // together.
    auto& m = vx::form(QStringLiteral("Main"));
    const std::pair<const char*, const char*> texts[] = {
        {"Text2", "200"}, {"Text1", "24,5"}, {"Text22", "1,5"}, {"Text28", "0,8"}, {"Text3", "150"},
        {"Text4", "18"}, {"Text15", "-1,5"}, {"Text27", "2"}, {"Text17", "600"}, {"zFleche", "12,5"},
        {"Text23", "3"}, {"Text24", "4,5"}, {"Text8", "7,5"}, {"Text9", "6"}, {"Text10", "8"},
        {"Text11", "5"}, {"Text16", "-10"}, {"Text20", "30"}, {"Text14", "12,5"},
    };
    for (const auto& [name, text] : texts) m[QString::fromLatin1(name)].setText(QString::fromUtf8(text));
    m[QStringLiteral("Check1")].setValue(1);
    m[QStringLiteral("Check2")].setValue(0);
    m[QStringLiteral("Check4")].setValue(1);
    // The list index is what gets saved: 1 here becomes Type_BA=1, and 2 in Combo4 becomes
    // Type_Saignee=2.
    m[QStringLiteral("Combo3")].setListIndex(1);
    m[QStringLiteral("Combo4")].setListIndex(2);
    // Option3 and Option4 are the two sides of one choice, saved under the single key Opposition:
    // Option3 on gives Vrai, Option4 on gives Faux.
    m[QStringLiteral("Option3")].setValue(1);
    m[QStringLiteral("Option4")].setValue(0);
    // Saved as Saignee=-1, not 1; the load expects the same -1 for a notch that is on.
    m[QStringLiteral("Option1")].setValue(1);
    vx::g().Fichier_Emplanture = QStringLiteral("/profils/NACA2412.dat");
    vx::g().Fichier_Saumon = QStringLiteral("/profils/Tip.dat");
}

// The exact bytes of a new project file. "Distance BA" and "Largeur" each occur in two sections
// with different fields behind them (Text8 and Text14, Text9 and Text20), so a key means nothing
// without its section. The lines with a bare equals sign close [Aile], [Longerons] and [Saignee];
// [Ailerons] has none.
const char* kSaved =
    "[Aile]\r\n"
    "Corde Emplanture=200\r\n"
    "Epaisseur Emplanture=24,5\r\n"
    "Peau Emplanture=1,5\r\n"
    "Peau Saumon=0,8\r\n"
    "Corde Saumon=150\r\n"
    "Epaisseur Saumon=18\r\n"
    "Emplanture=/profils/NACA2412.dat\r\n"
    "Saumon=/profils/Tip.dat\r\n"
    "Vrillage=-1,5\r\n"
    "Diedre=2\r\n"
    "Envergure=600\r\n"
    "Align_User=12,5\r\n"
    "=\r\n"
    "[Longerons]\r\n"
    "Intrados=1\r\n"
    "Extrados=0\r\n"
    "BA=1\r\n"
    "Type_BA=1\r\n"
    "Hauteur_BA=3\r\n"
    "Profondeur_BA=4,5\r\n"
    "Type_Saignee=2\r\n"
    "Distance BA=7,5\r\n"
    "Largeur=6\r\n"
    "hauteur=8\r\n"
    "diametre=5\r\n"
    "angle=-10\r\n"
    "Opposition=Vrai\r\n"
    "=\r\n"
    "[Ailerons]\r\n"
    "Largeur=30\r\n"
    "[Saignee]\r\n"
    "Saignee=-1\r\n"
    "Distance BA=12,5\r\n"
    "=\r\n";

TEST_F(ProjectFile, SaveWritesEveryKeyInOrderAndRecordsTheProject) {
    fillWing();
    vx::g().Projet_Courant = path(QStringLiteral("aile.cvb"));
    EXPECT_TRUE(vx::Save_Projet(vx::g().Projet_Courant));
    EXPECT_EQ(readFile(QStringLiteral("aile.cvb")), QByteArray(kSaved));
    // A successful save also records its path in the settings as the last project.
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), path(QStringLiteral("aile.cvb")));
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(ProjectFile, SaveWritesUnsetChoicesAndPlainOptions) {
    // Nothing chosen in the lists, "/\" selected, notch off, positions typed
    // with a point or as a non-number.
    auto& m = main();
    // Index -1 is a list with nothing chosen; it is written as -1 and not turned into the first
    // entry.
    m[QStringLiteral("Combo3")].setListIndex(-1);
    m[QStringLiteral("Combo4")].setListIndex(-1);
    m[QStringLiteral("Option3")].setValue(0);
    m[QStringLiteral("Option4")].setValue(1);
    m[QStringLiteral("Option1")].setValue(0);
    // Positions are normalised on the way out: a typed point becomes a comma, 7.25 to 7,25, and
    // text that is no number becomes 0.
    m[QStringLiteral("Text8")].setText(QStringLiteral("7.25"));
    m[QStringLiteral("Text14")].setText(QStringLiteral("abc"));
    ASSERT_TRUE(vx::Save_Projet(path(QStringLiteral("p.cvb"))));
    vx::ini::IniFile f(path(QStringLiteral("p.cvb")));
    EXPECT_EQ(f.read(u"Longerons", u"Type_BA"), QStringLiteral("-1"));
    EXPECT_EQ(f.read(u"Longerons", u"Type_Saignee"), QStringLiteral("-1"));
    EXPECT_EQ(f.read(u"Longerons", u"Opposition"), QStringLiteral("Faux"));
    EXPECT_EQ(f.read(u"Saignee", u"Saignee"), QStringLiteral("0"));
    EXPECT_EQ(f.read(u"Longerons", u"Distance BA"), QStringLiteral("7,25"));
    EXPECT_EQ(f.read(u"Saignee", u"Distance BA"), QStringLiteral("0"));
}

// The old file already has a bare equals line in [Aile], and its section [longerons] and key
// DISTANCE BA differ in case from what the save writes. Both must be found and reused, not added a
// second time, while keys and comments the program doesn't know stay.
TEST_F(ProjectFile, ResaveReplacesKeysInPlaceAndKeepsOtherKeys) {
    writeFile(QStringLiteral("old.cvb"),
              "; notes\r\n[Aile]\r\nCorde Emplanture=90\r\nAutre=garde\r\n=\r\n\r\n[Perso]\r\nCle=1\r\n"
              "[longerons]\r\nDISTANCE BA=7\r\n");
    fillWing();
    ASSERT_TRUE(vx::Save_Projet(path(QStringLiteral("old.cvb"))));
    const QByteArray once = readFile(QStringLiteral("old.cvb"));
    ASSERT_TRUE(vx::Save_Projet(path(QStringLiteral("old.cvb"))));
    // A second save of the same fields must change no byte; an append in place of a replacement
    // would make the file grow each time.
    EXPECT_EQ(readFile(QStringLiteral("old.cvb")), once);

    const QStringList lines = QString::fromUtf8(once).split(QStringLiteral("\r\n"));
    // One for each section that closes with it: the line already in [Aile] is reused, otherwise
    // there would be four.
    EXPECT_EQ(lines.count(QStringLiteral("=")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("Corde Emplanture=200")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("[Aile]")), 1);
    EXPECT_TRUE(lines.contains(QStringLiteral("Autre=garde")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Cle=1")));
    // Case is ignored because either spelling of the key will do, the old file's or the program's.
    EXPECT_TRUE(lines.contains(QStringLiteral("Distance BA=7,5"), Qt::CaseInsensitive));
    EXPECT_EQ(lines.first(), QStringLiteral("; notes"));
}

TEST_F(ProjectFile, SaveThenLoadGivesTheSameFields) {
    fillWing();
    const QStringList texts = {"Text2", "Text1", "Text22", "Text28", "Text3", "Text4", "Text15", "Text27", "Text17",
                               "zFleche", "Text23", "Text24", "Text8", "Text9", "Text10", "Text11", "Text16",
                               "Text20", "Text14"};
    const QStringList values = {"Check1", "Check2", "Check4", "Combo3", "Combo4", "Option3", "Option4", "Option1"};
    // Takes texts and values as "name=value" lines, so that a difference names the field in the
    // failure text.
    auto snapshot = [&] {
        QStringList out;
        for (const QString& n : texts) out << n + u'=' + main()[n].text();
        for (const QString& n : values) out << n + u'=' + QString::number(main()[n].value());
        return out;
    };
    const QStringList before = snapshot();
    ASSERT_TRUE(vx::Save_Projet(path(QStringLiteral("rt.cvb"))));

    // Fields are spoiled before the load, so one that the load forgets can't pass by still holding
    // its old text.
    for (const QString& n : texts) main()[n].setText(QStringLiteral("x"));
    // Option4 was saved as 0, so it gets 1 here; the other values get 0.
    for (const QString& n : values) main()[n].setValue(n == QLatin1String("Option4") ? 1 : 0);
    vx::g().Fichier_Emplanture.clear();
    vx::g().Fichier_Saumon.clear();
    // Charge_Projet takes the path by reference and may rewrite it, which is why a variable is
    // passed.
    QString p = path(QStringLiteral("rt.cvb"));
    ASSERT_TRUE(vx::Charge_Projet(p));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(vx::g().Fichier_Emplanture, QStringLiteral("/profils/NACA2412.dat"));
    EXPECT_EQ(vx::g().Fichier_Saumon, QStringLiteral("/profils/Tip.dat"));
    // Text5 is a pair of controls told apart by index, 0 for the root and 1 for the tip. They show
    // the file name alone; the full path is kept in the globals.
    EXPECT_EQ(main().control(QStringLiteral("Text5"), 0).text(), QStringLiteral("NACA2412.dat"));
    EXPECT_EQ(main().control(QStringLiteral("Text5"), 1).text(), QStringLiteral("Tip.dat"));
    // The load also fills these numeric globals, so they have to agree with the texts and the list
    // index.
    EXPECT_DOUBLE_EQ(vx::g().Fleche_Aile, 12.5);
    EXPECT_DOUBLE_EQ(vx::g().Diedre_Aile, 2);
    EXPECT_DOUBLE_EQ(vx::g().Type_BA, 1);
}

TEST_F(ProjectFile, LoadReadsEveryKindOfKey) {
    writeFile(QStringLiteral("k.cvb"),
              "[Aile]\r\nCorde Emplanture=210\r\nEpaisseur Emplanture=abc\r\nPeau Emplanture=0,0\r\n"
              "Peau Saumon=0,50\r\nEmplanture=C:\\Profils\\E205.DAT\r\nSaumon=S3021.dat\r\n"
              "Align_User=-1\r\nDiedre=1,50\r\nEnvergure=650,5\r\nVrillage=2\r\n=\r\n"
              "[Longerons]\r\nIntrados=1\r\nExtrados=2\r\nBA=0.6\r\nHauteur_BA=4,5\r\nProfondeur_BA=6\r\n"
              "Distance BA=8,5\r\nType_BA=2\r\nType_Saignee=1,5\r\nLargeur=7\r\nhauteur=9\r\ndiametre=4\r\n"
              "angle=-5\r\nOpposition=Vrai\r\n=\r\n[Ailerons]\r\nLargeur=25\r\n"
              "[Saignee]\r\nSaignee=-1\r\nDistance BA=15,5\r\n=\r\n");
    // Switched on first, because the load must switch it off whatever the file says; no key stands
    // for it.
    field("Togglebutton3").setValue(1);
    QString p = path(QStringLiteral("k.cvb"));
    ASSERT_TRUE(vx::Charge_Projet(p));
    // Some texts are kept as stored and others pass through a number: "abc" stays as it is in
    // Text1, while 0,50 comes back as 0,5, 1,50 as 1,5 and 0,0 as 0. Corde Saumon and Epaisseur
    // Saumon are missing from the file and give 0.
    const std::pair<const char*, const char*> texts[] = {
        {"Text2", "210"}, {"Text1", "abc"}, {"Text3", "0"}, {"Text4", "0"}, {"Text22", "0"}, {"Text28", "0,5"},
        {"zFleche", "0"}, {"Text27", "1,5"}, {"Text17", "650,5"}, {"Text15", "2"}, {"Text23", "4,5"},
        {"Text24", "6"}, {"Text8", "8,5"}, {"Text9", "7"}, {"Text10", "9"}, {"Text11", "4"},
        {"Text16", "-5"}, {"Text20", "25"}, {"Text14", "15,5"},
    };
    for (const auto& [name, text] : texts) EXPECT_EQ(field(name).text(), QString::fromUtf8(text)) << name;
    // Fractions are rounded to whole values: BA=0.6 gives 1, and Type_Saignee=1,5 lies halfway and
    // gives the even 2. Align_User=-1 picks entry 2 of Combo1.
    const std::pair<const char*, int> values[] = {
        {"Togglebutton3", 0}, {"Combo1", 2}, {"Check1", 1}, {"Check2", 2}, {"Check4", 1}, {"Combo3", 2},
        {"Combo4", 2}, {"Option3", 1}, {"Option4", 0}, {"Option1", 1},
    };
    for (const auto& [name, value] : values) EXPECT_EQ(field(name).value(), value) << name;
    EXPECT_EQ(vx::g().Fichier_Emplanture, QStringLiteral("C:\\Profils\\E205.DAT"));
    // The backslash counts as a folder separator on any platform, so a path written on Windows
    // still shows just its file name.
    EXPECT_EQ(main().control(QStringLiteral("Text5"), 0).text(), QStringLiteral("E205.DAT"));
    EXPECT_EQ(main().control(QStringLiteral("Text5"), 1).text(), QStringLiteral("S3021.dat"));
    EXPECT_DOUBLE_EQ(vx::g().Fleche_Aile, 0);
    EXPECT_DOUBLE_EQ(vx::g().Diedre_Aile, 1.5);
}

// Values in quotes open as the text inside them, and a save and a reopen
// give them back: the save quotes what would not read back as itself.
TEST_F(ProjectFile, QuotedValuesReadBackAfterASave) {
    // What each field must hold once the outer quotes are gone: four quotes in a row leave two,
    // and the blanks around 200 or after 600 survive, which is why the save has to quote them
    // again.
    const std::pair<const char*, const char*> cases[] = {
        {"Text2", " 200 "}, {"Text3", "\"\""}, {"Text1", "'24'"}, {"Text17", "600 "}, {"Text4", "18"},
    };
    writeFile(QStringLiteral("q.cvb"),
              "[Aile]\r\nCorde Emplanture=\" 200 \"\r\nCorde Saumon=\"\"\"\"\r\nEpaisseur Emplanture=\"'24'\"\r\n"
              "Envergure=\"600 \"\r\nEpaisseur Saumon=18\r\n=\r\n");
    QString p = path(QStringLiteral("q.cvb"));
    ASSERT_TRUE(vx::Charge_Projet(p));
    for (const auto& [name, text] : cases) EXPECT_EQ(field(name).text(), QString::fromUtf8(text)) << name;
    ASSERT_TRUE(vx::Save_Projet(p));
    for (const auto& [name, text] : cases) field(name).setText(QStringLiteral("x"));
    ASSERT_TRUE(vx::Charge_Projet(p));
    for (const auto& [name, text] : cases) EXPECT_EQ(field(name).text(), QString::fromUtf8(text)) << name;
    // Saved twice: the file does not change.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray once = f.readAll();
    // Closed before the next save, which writes the same file; it is reopened afterwards for the
    // comparison.
    f.close();
    EXPECT_TRUE(once.contains("Corde Emplanture=\" 200 \"\r\n"));
    EXPECT_TRUE(once.contains("Corde Saumon=\"\"\"\"\r\n"));
    // A value that reads back as itself gets no quotes, so ordinary files keep their plain form.
    EXPECT_TRUE(once.contains("Epaisseur Saumon=18\r\n"));
    ASSERT_TRUE(vx::Save_Projet(p));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), once);
}

// One key's stored text, and what the fields hold after the load.
struct KeyCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits, with no blanks or dashes.
    const char* name;
    const char* section;
    const char* key;
    const char* stored;   // nullptr: the key is missing
    const char* field;
    const char* text;     // expected text, nullptr when the value is checked
    // Looked at only when text is null; rows that check a text put 0 here.
    int value;
};

// ProjectsTest supplies the folder, fields and dialogs, and WithParamInterface adds the parameter
// to a fixture that has none.
class ProjectKeys : public ProjectsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ProjectKeys, LoadsAsTheFieldShowsIt) {
    const KeyCase& c = GetParam();
    // Fields hold a value the load must replace, or keep when the stored value does not fit.
    for (const char* n : {"Text8", "Text14", "Text20", "Text22", "Text23", "Text27", "zFleche"}) field(n).setText(QStringLiteral("keep"));
    // 1 is a valid setting for these controls and 3 for Combo1 below differs from the 2 that a
    // stored -1 selects, so a changed and an untouched value can be told apart.
    for (const char* n : {"Check1", "Combo3", "Combo4"}) field(n).setValue(1);
    field("Combo1").setValue(3);
    // The key's section is there (a file without any is no project), the key only when stored.
    QByteArray body = QByteArray("[") + c.section + "]\r\n";
    // A null pointer writes no line at all, so the load meets a missing key and not an empty
    // value.
    if (c.stored) body += QByteArray(c.key) + "=" + c.stored + "\r\n";
    writeFile(QStringLiteral("c.cvb"), body);
    QString p = path(QStringLiteral("c.cvb"));
    ASSERT_TRUE(vx::Charge_Projet(p));
    // A null text marks a row about a check box, option or list, which is compared by its number.
    if (c.text) EXPECT_EQ(field(c.field).text(), QString::fromUtf8(c.text));
    else EXPECT_EQ(field(c.field).value(), c.value);
}

// A missing key and a bad one end differently: missing gives a default such as 0, while a value
// that doesn't fit leaves the field as it was. The separator depends on the key: Intrados and
// Type_BA read 0.5 and 2.5 with a point, but Type_Saignee and Peau Emplanture take the comma and
// refuse 1.5. Halves go to the even number, so 2.5 gives 2 and 0.5 gives 0. Type_BA accepts -1 for
// no choice and refuses 3; Intrados refuses both -1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectKeys,
    ::testing::Values(
        // Positions written with decimals come back with them; older whole texts still load.
        KeyCase{"SparDecimals", "Longerons", "Distance BA", "7,5", "Text8", "7,5", 0},
        KeyCase{"SparWhole", "Longerons", "Distance BA", "7", "Text8", "7", 0},
        KeyCase{"SparPoint", "Longerons", "Distance BA", "7.5", "Text8", "7,5", 0},
        KeyCase{"SparMissing", "Longerons", "Distance BA", nullptr, "Text8", "0", 0},
        KeyCase{"SparHeight", "Longerons", "Hauteur_BA", "2,5", "Text23", "2,5", 0},
        KeyCase{"NotchDecimals", "Saignee", "Distance BA", "12,5", "Text14", "12,5", 0},
        KeyCase{"NotchNotNumber", "Saignee", "Distance BA", "x", "Text14", "keep", 0},
        KeyCase{"SweepDecimals", "Aile", "Align_User", "12,5", "zFleche", "12,5", 0},
        KeyCase{"SweepMinusOne", "Aile", "Align_User", "-1", "zFleche", "0", 0},
        KeyCase{"SweepMinusOneList", "Aile", "Align_User", "-1", "Combo1", nullptr, 2},
        KeyCase{"SweepOtherKeepsList", "Aile", "Align_User", "-2", "Combo1", nullptr, 3},
        KeyCase{"SweepMissing", "Aile", "Align_User", nullptr, "zFleche", "0", 0},
        KeyCase{"SkinZero", "Aile", "Peau Emplanture", "0,0", "Text22", "0", 0},
        KeyCase{"SkinNotNumber", "Aile", "Peau Emplanture", "1.5", "Text22", "keep", 0},
        KeyCase{"DihedralNotNumber", "Aile", "Diedre", "x", "Text27", "keep", 0},
        KeyCase{"OppositionSmall", "Longerons", "Opposition", "vrai", "Option4", nullptr, 1},
        KeyCase{"OppositionTrue", "Longerons", "Opposition", "True", "Option3", nullptr, 0},
        KeyCase{"OppositionMissing", "Longerons", "Opposition", nullptr, "Option4", nullptr, 1},
        KeyCase{"NotchOne", "Saignee", "Saignee", "1", "Option1", nullptr, 0},
        KeyCase{"AileronNegative", "Ailerons", "Largeur", "-5", "Text20", "keep", 0},
        KeyCase{"AileronZero", "Ailerons", "Largeur", "0", "Text20", "0", 0},
        KeyCase{"CheckOutOfRange", "Longerons", "Intrados", "3", "Check1", nullptr, 1},
        KeyCase{"CheckNegative", "Longerons", "Intrados", "-1", "Check1", nullptr, 1},
        KeyCase{"CheckHalfToEven", "Longerons", "Intrados", "0.5", "Check1", nullptr, 0},
        KeyCase{"SparKindOutside", "Longerons", "Type_BA", "3", "Combo3", nullptr, 1},
        KeyCase{"SparKindNone", "Longerons", "Type_BA", "-1", "Combo3", nullptr, -1},
        KeyCase{"SparKindHalf", "Longerons", "Type_BA", "2.5", "Combo3", nullptr, 2},
        KeyCase{"NotchShapeNotNumber", "Longerons", "Type_Saignee", "1.5", "Combo4", nullptr, 1},
        KeyCase{"NotchShapeHalf", "Longerons", "Type_Saignee", "0,5", "Combo4", nullptr, 0},
        KeyCase{"NotchShapeMissing", "Longerons", "Type_Saignee", nullptr, "Combo4", nullptr, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// The section line is what makes this a project: without it the file would be refused and no
// default would be set.
TEST_F(ProjectFile, MissingKeysGiveTheDefaults) {
    // A project with its section and none of its keys.
    writeFile(QStringLiteral("empty.cvb"), "[Aile]\r\n");
    QString p = path(QStringLiteral("empty.cvb"));
    ASSERT_TRUE(vx::Charge_Projet(p));
    for (const char* n : {"Text2", "Text1", "Text3", "Text4", "Text22", "Text28", "Text27", "Text17", "Text9",
                          "Text10", "Text11", "Text16", "Text20", "Text14", "Text23", "Text24", "Text8", "zFleche"})
        EXPECT_EQ(field(n).text(), QStringLiteral("0")) << n;
    // The twist is the exception among the texts: with no key it becomes empty, not 0.
    EXPECT_EQ(field("Text15").text(), QString());
    // The two profile paths differ as well: a missing root path reads as "0" and a missing tip
    // path as an empty text.
    EXPECT_EQ(vx::g().Fichier_Emplanture, QStringLiteral("0"));
    EXPECT_EQ(vx::g().Fichier_Saumon, QString());
    EXPECT_EQ(field("Option4").value(), 1);
    EXPECT_EQ(field("Option1").value(), 0);
}

// The load completes the name in the caller's variable, so the caller goes on with the full path.
TEST_F(ProjectFile, BareNameIsTakenInTheProgramFolder) {
    writeFile(QStringLiteral("bare.cvb"), "[Aile]\r\nCorde Emplanture=123\r\n");
    QString p = QStringLiteral("bare.cvb");
    ASSERT_TRUE(vx::Charge_Projet(p));
    EXPECT_EQ(p, path(QStringLiteral("bare.cvb")));
    EXPECT_EQ(field("Text2").text(), QStringLiteral("123"));
    // An absolute path stays as it is.
    QString abs = path(QStringLiteral("bare.cvb"));
    ASSERT_TRUE(vx::Charge_Projet(abs));
    EXPECT_EQ(abs, path(QStringLiteral("bare.cvb")));
}

TEST_F(ProjectFile, MissingFileShowsMessageAndLeavesTheFields) {
    field("Text2").setText(QStringLiteral("180"));
    // A load that succeeds switches this off, so finding it still on shows that the failure came
    // before any field was touched.
    field("Togglebutton3").setValue(1);
    vx::g().Fichier_Emplanture = QStringLiteral("/p/a.dat");
    QString p = QStringLiteral("absent.cvb");
    EXPECT_FALSE(vx::Charge_Projet(p));
    // The path is completed even when the load fails, and the message names that full path.
    EXPECT_EQ(p, path(QStringLiteral("absent.cvb")));
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages().front(), QStringLiteral("Fichier introuvable : ") + path(QStringLiteral("absent.cvb")));
    EXPECT_EQ(field("Text2").text(), QStringLiteral("180"));
    EXPECT_EQ(field("Togglebutton3").value(), 1);
    EXPECT_EQ(vx::g().Fichier_Emplanture, QStringLiteral("/p/a.dat"));
}

TEST_F(ProjectFile, FailedSaveIsReportedAndRecordsNothing) {
    fillWing();
    // A different path from the one being saved, so the message has to name the file passed to
    // Save_Projet and not the current project.
    vx::g().Projet_Courant = QStringLiteral("/nowhere/x.cvb");
    // The parent is a file: nothing can be written below it.
    writeFile(QStringLiteral("plain"), "x");
    EXPECT_FALSE(vx::Save_Projet(path(QStringLiteral("plain/x.cvb"))));
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages().front().contains(path(QStringLiteral("plain/x.cvb"))));
    // Still "0", so a save that failed has not become the last project that the next start would
    // open.
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), QStringLiteral("0"));
    EXPECT_EQ(readFile(QStringLiteral("plain")), QByteArray("x"));

    // A folder in the file's place is left alone.
    QDir(dir.path()).mkdir(QStringLiteral("folder.cvb"));
    // The file inside shows that the save neither removes the folder nor empties it.
    writeFile(QStringLiteral("folder.cvb/inside"), "y");
    EXPECT_FALSE(vx::Save_Projet(path(QStringLiteral("folder.cvb"))));
    // The message list was not cleared, so this is the first failure's message plus one more.
    EXPECT_EQ(dlg.messages().size(), 2);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.cvb"))).isDir());
    EXPECT_EQ(readFile(QStringLiteral("folder.cvb/inside")), QByteArray("y"));
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), QStringLiteral("0"));
}

// The project is written but the settings file cannot record it as the last
// project: the message says which file was saved and that only that
// recording failed, and the save counts as done.
TEST_F(ProjectFile, ASettingsFileThatCannotRecordTheProjectSaysTheProjectIsSaved) {
    fillWing();
    const QString cvb = path(QStringLiteral("wing.cvb"));
    vx::g().Projet_Courant = cvb;
    QFile::remove(path(QStringLiteral("VORLIX.INI")));
    // A folder with the settings file's name makes writing it fail whatever rights the user
    // running the tests has, which a read-only file would not do for an administrator.
    QDir(dir.path()).mkdir(QStringLiteral("VORLIX.INI"));
    // True although a message is shown: the result speaks of the project file only, so a caller
    // must not take a message for a failed save.
    EXPECT_TRUE(vx::Save_Projet(cvb));
    EXPECT_TRUE(QFileInfo(cvb).isFile());
    ASSERT_EQ(dlg.messages().size(), 1);
    const QString m = dlg.messages().front();
    EXPECT_TRUE(m.startsWith(QStringLiteral("Projet enregistré : ") + cvb + u'\n')) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("VORLIX.INI"))) << m.toStdString();
    EXPECT_FALSE(m.startsWith(QStringLiteral("Enregistrement impossible")));
}

// Files that hold none of a project's sections are refused, named, and the
// fields stay as they were.
TEST_F(ProjectFile, AFileWithoutProjectSectionsIsRefused) {
    // An empty file, bytes that are no text, and readable text without any section. The length 7
    // is given because the second holds a zero byte, at which a plain C string would end.
    const std::pair<const char*, QByteArray> files[] = {
        {"empty.cvb", QByteArray()},
        {"random.cvb", QByteArray("\x01\xfe\x80zz\x00\x13", 7)},
        {"profile.dat", QByteArray("NACA\r\n1.0 0.0\r\n0.5 0.06\r\n0.0 0.0\r\n")},
    };
    for (const auto& [name, bytes] : files) {
        // Set anew for each file, as is the message list, so a fault with one file doesn't hide in
        // the next.
        field("Text2").setText(QStringLiteral("180"));
        writeFile(QString::fromLatin1(name), bytes);
        dlg.shown.clear();
        QString p = path(QString::fromLatin1(name));
        EXPECT_FALSE(vx::Charge_Projet(p)) << name;
        ASSERT_EQ(dlg.messages().size(), 1) << name;
        EXPECT_TRUE(dlg.messages().front().contains(p)) << name;
        EXPECT_EQ(field("Text2").text(), QStringLiteral("180")) << name;
    }
}

// A project saved over an older Windows-1252 project with a root profile in
// a folder whose name has no Windows-1252 spelling: the whole file becomes
// UTF-8 and every value, the older accented ones too, reads back as it was.
TEST_F(ProjectFile, ANonLatinPathSavedOverAWindows1252ProjectReadsBack) {
    // In Windows-1252 the byte E9 is é and 80 is €. Neither can stand alone like this in UTF-8, so
    // the old text must be decoded before the file is written again in the new encoding.
    const QString cvb = writeFile(QStringLiteral("ancien.cvb"),
                                  "[Aile]\r\nCorde Emplanture=180\r\nEmplanture=C:\\Profil\xE9s\\clark.dat\r\n"
                                  "[Notes]\r\nAuteur=Ren\xE9 \x80\r\n");
    fillWing();
    const QString lodz = QString::fromUtf8("/home/zoë/Łódź/root.dat");
    vx::g().Fichier_Emplanture = lodz;
    ASSERT_TRUE(vx::Save_Projet(cvb));
    EXPECT_TRUE(dlg.messages().isEmpty()) << dlg.messages().join(u'|').toStdString();
    // The save has no key in [Notes], so this value gets through only if the sections it doesn't
    // know are converted along with the rest.
    EXPECT_TRUE(vx::ini::read(cvb, u"Notes", u"Auteur") == QString::fromUtf8("René €"));
    vx::g().Fichier_Emplanture.clear();
    QString p = cvb;
    ASSERT_TRUE(vx::Charge_Projet(p));
    EXPECT_EQ(vx::g().Fichier_Emplanture, lodz);
    EXPECT_EQ(main().control(QStringLiteral("Text5"), 0).text(), QString::fromUtf8("root.dat"));
    EXPECT_EQ(field("Text2").text(), QStringLiteral("200"));
}

// What a project file cannot hold is said, and the file on disk stays as it
// was: a path holding a line break, or a file that does not read as text.
TEST_F(ProjectFile, WhatCannotBeSavedIsSaidAndTheFileStays) {
    fillWing();
    const QByteArray before = "[Aile]\r\nCorde Emplanture=180\r\n";
    const QString cvb = writeFile(QStringLiteral("wing.cvb"), before);
    // Written as it stands, the line break would split the value over two lines and the rest of
    // the path would be lost on reading, so the save refuses it before it touches the file.
    vx::g().Fichier_Saumon = QStringLiteral("/profils/tip\n2.dat");
    EXPECT_FALSE(vx::Save_Projet(cvb));
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages().front().contains(cvb));
    // The message names section and key, so the user can tell which field to correct.
    EXPECT_TRUE(dlg.messages().front().contains(QStringLiteral("[Aile] Saumon"))) << dlg.messages().front().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("wing.cvb")), before);
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("CVB")), QStringLiteral("0"));

    vx::g().Fichier_Saumon = QStringLiteral("/profils/tip.dat");
    // Eight bytes of a valid section line and four that are no text. The length is given for the
    // zero bytes; the right heading alone must not make the file count as a project.
    const QByteArray binary("[Aile]\r\n\0\0\x01\x02", 12);
    writeFile(QStringLiteral("wing.cvb"), binary);
    dlg.shown.clear();
    EXPECT_FALSE(vx::Save_Projet(cvb));
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_TRUE(dlg.messages().front().contains(cvb));
    // The bytes are unchanged: a file that can't be read as text is not overwritten, since its
    // content could not be carried over.
    EXPECT_EQ(readFile(QStringLiteral("wing.cvb")), binary);
    dlg.shown.clear();
    QString p = cvb;
    // The load refuses the same file with one message, and its wording also tells the user that
    // the file was not replaced.
    EXPECT_FALSE(vx::Charge_Projet(p));
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages().front(), QStringLiteral("Lecture impossible :\n") + cvb +
                                          QStringLiteral("\nce fichier ne se lit pas comme du texte ; il n'est pas remplacé"));
}

} // namespace
