#include "config_fixture.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <functional>
#include <optional>

using vxtest::ConfigTest;

namespace {

using Field = std::function<QString()>;
QString n(double v) { return vx::num::general(v); }

struct Reading {
    const char* section;
    const char* key;
    const char* text;   // nullptr: the key is removed
    Field field;
    const char* expected;
};

auto& C() { return vx::config(); }
auto& B() { return vx::blocDefauts(); }

// Each reading of each key kind of the settings file.
TEST_F(ConfigTest, SettingsKeysAreReadEachInItsOwnWay) {
    std::optional<QString> projet;   // the stored last project the load hands back
    const std::vector<Reading> cases = {
        // system numbers; the settings file accepts a decimal point in mm per step
        {"Avance", "X1_mm", "0.0125", [] { return n(C().X1.mm); }, "0,0125"},
        {"Avance", "Y2_mm", "0,0125", [] { return n(C().Y2.mm); }, "0,0125"},
        {"Avance", "X2_Avance", "4", [] { return n(C().X2.Avance); }, "4"},
        {"Vitesse", "V_Max", nullptr, [] { return n(C().V_Max); }, "6"},
        {"Vitesse", "V_Max", "7,5", [] { return n(C().V_Max); }, "7,5"},
        // leading numbers
        {"Pas", "X1_NbPas", "400,7", [] { return n(C().X1.NbPas); }, "400"},
        {"Pas", "Y1_NbPas", nullptr, [] { return n(C().Y1.NbPas); }, "0"},
        {"Sens", "X2_Sens", " 5 ", [] { return n(C().X2.Sens); }, "5"},
        {"Vitesse", "X1_TpsMini", "0", [] { return n(C().X1_TpsMini); }, "1000"},
        {"Vitesse", "X1_TpsMini", "750", [] { return n(C().X1_TpsMini); }, "750"},
        // lost steps keep their decimals; older texts still load
        {"Pas Perdus", "X_Perdus", "0,5", [] { return n(C().X_Perdus); }, "0,5"},
        {"Pas Perdus", "X_Perdus", "2", [] { return n(C().X_Perdus); }, "2"},
        {"Pas Perdus", "X_Perdus", "0.25", [] { return n(C().X_Perdus); }, "0,25"},
        {"Pas Perdus", "X_Perdus", nullptr, [] { return n(C().X_Perdus); }, "0"},
        // the port as a Boolean text
        {"Port", "LPT", "-1", [] { return n(vx::g().Port_LPT); }, "888"},
        {"Port", "LPT", "1", [] { return n(vx::g().Port_LPT); }, "888"},
        {"Port", "LPT", "True", [] { return n(vx::g().Port_LPT); }, "888"},
        {"Port", "LPT", "0", [] { return n(vx::g().Port_LPT); }, "632"},
        {"Port", "LPT", "False", [] { return n(vx::g().Port_LPT); }, "632"},
        {"Port", "LPT", nullptr, [] { return n(vx::g().Port_LPT); }, "888"},
        // heat
        {"Chauffe", "Timer_Chauffe", "0", [] { return n(C().Timer_Chauffe); }, "250"},
        {"Chauffe", "Timer_Chauffe", nullptr, [] { return n(C().Timer_Chauffe); }, "250"},
        {"Chauffe", "Timer_Chauffe", "300", [] { return n(C().Timer_Chauffe); }, "300"},
        {"Chauffe", "Timer_Externe", nullptr, [] { return n(C().Timer_Externe); }, "1"},
        {"Chauffe", "Timer_Externe", "0", [] { return n(C().Timer_Externe); }, "0"},
        // machine size: minimums of the settings file, decimals kept
        {"Machine", "Largeur", "250", [] { return n(C().Machine_Largeur); }, "300"},
        {"Machine", "Hauteur", "80", [] { return n(C().Machine_Hauteur); }, "100"},
        {"Machine", "Hauteur", "200", [] { return n(C().Machine_Hauteur); }, "200"},
        {"Machine", "Longueur", "400", [] { return n(C().Machine_Longueur); }, "500"},
        {"Machine", "Largeur", "812,5", [] { return n(C().Machine_Largeur); }, "812,5"},
        {"Machine", "Largeur", nullptr, [] { return n(C().Machine_Largeur); }, "300"},
        // board text
        {"Machine", "Carte", "DUSKELORN", [] { return C().Carte; }, "DUSKEL"},
        {"Machine", "Carte", nullptr, [] { return C().Carte; }, "KORVEN"},
        {"Machine", "Carte", "", [] { return C().Carte; }, "KORVEN"},
        {"Machine", "Position Moteur", "1", [] { return n(C().Position_Moteur); }, "1"},
        {"Machine", "Panneau Moteur", "0.5", [] { return n(C().Panneau_Moteur); }, "0"},
        {"Machine", "Panneau Moteur", "1.5", [] { return n(C().Panneau_Moteur); }, "2"},
        // the settings file's limit switches are never read
        {"Machine", "Butees", "True", [] { return QString(C().Butees ? "set" : "unset"); }, "unset"},
        // pins: 0 or missing gives the default, otherwise half to even
        {"Pins", "Pin_Moteur", nullptr, [] { return n(C().Pin_Moteur); }, "17"},
        {"Pins", "Pin_Moteur", "0", [] { return n(C().Pin_Moteur); }, "17"},
        {"Pins", "Pin_Moteur", "2.5", [] { return n(C().Pin_Moteur); }, "2"},
        {"Pins", "Pin_Moteur", "3.5", [] { return n(C().Pin_Moteur); }, "4"},
        {"Pins", "Pin_Moteur", "14,7", [] { return n(C().Pin_Moteur); }, "14"},
        {"Pins", "Pin_Timer", nullptr, [] { return n(C().Pin_Timer); }, "10"},
        {"Pins", "Pin_Chauffe", "0", [] { return n(C().Pin_Chauffe); }, "16"},
        // block defaults
        {"Bloc", "Largeur", nullptr, [] { return n(B().Bloc_Largeur); }, "250"},
        {"Bloc", "Largeur", "0", [] { return n(B().Bloc_Largeur); }, "250"},
        {"Bloc", "Hauteur", "0", [] { return n(B().Bloc_Hauteur); }, "200"},
        {"Bloc", "Longueur", nullptr, [] { return n(B().Bloc_Longueur); }, "200"},
        {"Bloc", "Marge Haute", "-5", [] { return n(B().Marge_Haute); }, "0"},
        {"Bloc", "Marge Gauche", "12,5", [] { return n(B().Marge_Gauche); }, "12,5"},
        {"Bloc", "Marge Basse", nullptr, [] { return n(B().Marge_Basse); }, "20"},
        {"Bloc", "Marge a vide", nullptr, [] { return n(B().Marge_a_Vide); }, "10"},
        {"Bloc", "Marge inferieure", "7", [] { return n(B().Marge_Inferieure); }, "7"},
        // language and the last project
        {"Langue", "Langue", "2", [] { return vx::g().Langue; }, "2"},
        {"Projet", "CVB", "/home/u/aile.cvb", [&projet] { return projet.value_or(QStringLiteral("(none)")); }, "/home/u/aile.cvb"},
        {"Projet", "CVB", nullptr, [&projet] { return projet.value_or(QStringLiteral("(none)")); }, "0"},
    };
    for (const Reading& r : cases) {
        SetUp();
        const QString text = r.text ? QString::fromUtf8(r.text) : QString();
        setSetting(QString::fromLatin1(r.section), QString::fromLatin1(r.key), text);
        projet.reset();
        ASSERT_NO_THROW(vx::Charge_Configuration(vx::Chargement::Demarrage, &projet)) << r.section << '/' << r.key;
        EXPECT_EQ(r.field(), QString::fromUtf8(r.expected))
            << '[' << r.section << "] " << r.key << '=' << (r.text ? r.text : "(missing)");
    }
}

TEST_F(ConfigTest, StartUpLoadSetsTheFeedBarAndTicksTheLanguage) {
    setSetting(QStringLiteral("Langue"), QStringLiteral("Langue"), QStringLiteral("1"));
    vx::Charge_Configuration(vx::Chargement::Demarrage);
    auto& main = vx::form(QStringLiteral("Main"));
    EXPECT_EQ(main[QStringLiteral("HScroll1")].value(), 5);
    EXPECT_TRUE(main.control(QStringLiteral("IM_Language"), 1).checked());
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - Default"));
    EXPECT_EQ(C().Table_Courante, QStringLiteral("Default"));

    // A later load (not at start-up) leaves the feed bar alone.
    main[QStringLiteral("HScroll1")].setValue(9);
    vx::Charge_Configuration();
    EXPECT_EQ(main[QStringLiteral("HScroll1")].value(), 9);
}

// A value that cannot be used is refused: its key keeps the value it had,
// every other key is read, the load runs to its end, and one message names
// the file and the key. Values that would make the drive misbehave (step
// lengths and step counts of 0 or less, a maximum speed that is not a
// positive number of whole feed-bar steps) are refused the same way.
TEST_F(ConfigTest, AValueThatCannotBeUsedIsRefusedAndTheLoadGoesOn) {
    struct Case {
        const char* section;
        const char* key;
        const char* text;
        int error;
        std::function<double()> field;
    };
    const std::vector<Case> cases = {
        {"Avance", "X1_mm", "abc", 13, [] { return C().X1.mm; }},
        {"Avance", "X1_mm", "", 13, [] { return C().X1.mm; }},
        {"Avance", "X2_mm", "0", 380, [] { return C().X2.mm; }},
        {"Avance", "Y1_mm", "-0,01", 380, [] { return C().Y1.mm; }},
        {"Vitesse", "V_Max", "6.5", 13, [] { return C().V_Max; }},
        {"Vitesse", "V_Max", "1E+308", 380, [] { return C().V_Max; }},
        {"Vitesse", "V_Max", "0", 380, [] { return C().V_Max; }},
        {"Pas", "X1_NbPas", "-200", 380, [] { return C().X1.NbPas; }},
        {"Pas", "Y2_NbPas", "0", 380, [] { return C().Y2.NbPas; }},
        {"Port", "LPT", "abc", 13, [] { return double(vx::g().Port_LPT); }},
        {"Machine", "Position Moteur", "1e12", 6, [] { return double(C().Position_Moteur); }},
    };
    for (const Case& k : cases) {
        SetUp();
        // Values the configuration held before the load.
        C().X1.mm = C().X2.mm = C().Y1.mm = 0.5;
        C().V_Max = 9;
        C().X1.NbPas = C().Y2.NbPas = 48;
        C().Position_Moteur = 1;
        vx::g().Port_LPT = 632;
        const double before = k.field();
        setSetting(QString::fromLatin1(k.section), QString::fromLatin1(k.key), QString::fromLatin1(k.text));
        vx::drive::pins().Bits_Sens[2] = 0;
        scripted.shown.clear();

        std::vector<vx::Valeur_Refusee> refus;
        std::optional<QString> projet;
        ASSERT_NO_THROW(refus = vx::Charge_Configuration(vx::Chargement::Demarrage, &projet)) << k.key;
        ASSERT_EQ(refus.size(), 1u) << k.key << '=' << k.text;
        EXPECT_EQ(refus[0].cle, QString::fromLatin1(k.key));
        EXPECT_EQ(refus[0].numero, k.error) << k.key << '=' << k.text;
        EXPECT_EQ(refus[0].fichier, path(QStringLiteral("VORLIX.INI")));
        EXPECT_EQ(k.field(), before) << k.key << '=' << k.text;
        // The rest of the file was read: keys after it, the pin tables, the
        // table, the block defaults and the last project.
        EXPECT_EQ(C().Y2.mm, 0.00625) << k.key;
        EXPECT_EQ(C().Machine_Largeur, 800) << k.key;
        EXPECT_EQ(C().Pin_Chauffe, 16) << k.key;
        EXPECT_NE(vx::drive::pins().Bits_Sens[2], 0) << k.key;
        EXPECT_EQ(B().Bloc_Largeur, 250) << k.key;
        EXPECT_EQ(projet, QStringLiteral("0")) << k.key;
        ASSERT_EQ(scripted.shown.size(), 1u) << k.key;
        const QString& m = scripted.shown[0].text;
        EXPECT_TRUE(m.contains(path(QStringLiteral("VORLIX.INI")))) << m.toStdString();
        EXPECT_TRUE(m.contains(u'[' + QString::fromLatin1(k.section) + QStringLiteral("] ") + QString::fromLatin1(k.key) +
                               QStringLiteral(" = \"") + QString::fromLatin1(k.text) + u'"'))
            << m.toStdString();
    }

    // At start the start values stay for a refused key.
    SetUp();
    setSetting(QStringLiteral("Vitesse"), QStringLiteral("V_Max"), QStringLiteral("inf"));
    setSetting(QStringLiteral("Pas"), QStringLiteral("X2_NbPas"), QStringLiteral("-1"));
    EXPECT_EQ(vx::Charge_Configuration().size(), 2u);
    EXPECT_EQ(C().V_Max, 6);
    EXPECT_EQ(C().X2.NbPas, 0);
    EXPECT_EQ(C().X1.NbPas, 200);
}

// A language index other than 0, 1 and 2 names no language file: it is taken
// as it stands, ticks no menu entry and stops nothing.
TEST_F(ConfigTest, ALanguageIndexWithoutFileIsTakenAndTheLoadGoesOn) {
    setSetting(QStringLiteral("Langue"), QStringLiteral("Langue"), QStringLiteral("5"));
    EXPECT_TRUE(vx::Charge_Configuration().empty());
    EXPECT_EQ(vx::g().Langue, QStringLiteral("5"));
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(vx::form(QStringLiteral("Main")).control(QStringLiteral("IM_Language"), i).checked());
    EXPECT_EQ(C().X1.mm, 0.00625);
    EXPECT_EQ(C().Y2.NbPas, 200);
    EXPECT_TRUE(scripted.shown.empty());
}

// Missing keys take their defaults and the load goes to its end.
TEST_F(ConfigTest, AMissingSettingsFileStillLoadsDefaultsAndBuildsThePinTables) {
    QFile::remove(path(QStringLiteral("VORLIX.INI")));
    C().X1.mm = 0.01;   // values with no default keep what they held
    vx::drive::pins().Bits_Pas[5] = 0;
    std::optional<QString> projet;
    ASSERT_NO_THROW(vx::Charge_Configuration(vx::Chargement::Demarrage, &projet));
    EXPECT_EQ(C().X1.mm, 0.01);
    EXPECT_EQ(C().X1.Avance, 0);
    EXPECT_EQ(C().V_Max, 6);
    EXPECT_EQ(C().Machine_Longueur, 500);
    EXPECT_EQ(C().Carte, QStringLiteral("KORVEN"));
    EXPECT_EQ(C().Table_Courante, QStringLiteral("Default"));
    EXPECT_EQ(vx::drive::pins().Bits_Pas[5], 8);
    EXPECT_EQ(B().Bloc_Largeur, 250);
    EXPECT_EQ(projet, QStringLiteral("0"));
    EXPECT_EQ(vx::g().Port_LPT, 888);
}

// A settings file saved as "Unicode" by a Windows editor (UTF-16 with its
// byte-order mark, either byte order) loads as its UTF-8 twin, and the next
// save writes it in UTF-8. A settings file that is not text is said so by
// name, loads as a missing one would, and is not written over.
TEST_F(ConfigTest, AUtf16SettingsFileLoadsAsItsUtf8Twin) {
    QByteArray twin = QByteArray(vxtest::kSettings).replace("X1_mm=0,00625", "X1_mm=0,0125").replace("\n", "\r\n");
    writeFile(QStringLiteral("VORLIX.INI"), twin);
    std::optional<QString> projetTwin;
    vx::Charge_Configuration(vx::Chargement::Demarrage, &projetTwin);
    const vx::Config_Machine expected = C();
    ASSERT_EQ(expected.X1.mm, 0.0125);
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        vxtest::startValues();
        QByteArray utf16 = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const char c : twin) {
            utf16 += bigEndian ? '\0' : c;
            utf16 += bigEndian ? c : '\0';
        }
        writeFile(QStringLiteral("VORLIX.INI"), utf16);
        std::optional<QString> projet;
        vx::Charge_Configuration(vx::Chargement::Demarrage, &projet);
        EXPECT_TRUE(scripted.shown.empty());
        EXPECT_EQ(C().X1.mm, expected.X1.mm);
        EXPECT_EQ(C().X1.Avance, expected.X1.Avance);
        EXPECT_EQ(C().Y2.NbPas, expected.Y2.NbPas);
        EXPECT_EQ(C().Machine_Largeur, expected.Machine_Largeur);
        EXPECT_EQ(projet, projetTwin);
        vx::g().Projet_Courant = QStringLiteral("/p/aile.cvb");
        vx::Save_Projet_Courant();
        EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), QByteArray(twin).replace("CVB=0", "CVB=/p/aile.cvb"));
    }

    const QByteArray binary = QByteArray("[Avance]\r\nX1_mm=0,0125\r\n\0\0\0\0", 28);
    writeFile(QStringLiteral("VORLIX.INI"), binary);
    vxtest::startValues();
    vx::Charge_Configuration(vx::Chargement::Demarrage);
    ASSERT_EQ(scripted.messages().size(), 1);
    EXPECT_TRUE(scripted.messages().front().startsWith(QStringLiteral("Lecture impossible :\n") + path(QStringLiteral("VORLIX.INI"))))
        << scripted.messages().front().toStdString();
    EXPECT_NE(C().X1.mm, 0.0125);
    vx::Save_Projet_Courant();
    EXPECT_EQ(scripted.messages().size(), 2);
    EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), binary);
}

} // namespace
