#include "config_fixture.h"

#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <functional>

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
        {"Projet", "CVB", "/home/u/aile.cvb", [] { return vx::g().Tampon_Global; }, "/home/u/aile.cvb"},
        {"Projet", "CVB", nullptr, [] { return vx::g().Tampon_Global; }, "0"},
    };
    for (const Reading& r : cases) {
        SetUp();
        const QString text = r.text ? QString::fromUtf8(r.text) : QString();
        setSetting(QString::fromLatin1(r.section), QString::fromLatin1(r.key), text);
        ASSERT_NO_THROW(vx::Charge_Configuration()) << r.section << '/' << r.key;
        EXPECT_EQ(r.field(), QString::fromUtf8(r.expected))
            << '[' << r.section << "] " << r.key << '=' << (r.text ? r.text : "(missing)");
    }
}

TEST_F(ConfigTest, StartUpLoadSetsTheFeedBarAndTicksTheLanguage) {
    setSetting(QStringLiteral("Langue"), QStringLiteral("Langue"), QStringLiteral("1"));
    vx::Charge_Configuration();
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

// A value that does not convert ends the load at its key: what was read
// before stays, nothing after it is read, the pin tables are not rebuilt.
TEST_F(ConfigTest, AValueThatDoesNotConvertEndsTheSettingsLoadAtItsKey) {
    struct Case { const char* section; const char* key; const char* text; int error; };
    for (const Case& k : {Case{"Avance", "X1_mm", "abc", 13}, Case{"Vitesse", "V_Max", "6.5", 13},
                          Case{"Avance", "X1_mm", "", 13}, Case{"Port", "LPT", "abc", 13},
                          Case{"Langue", "Langue", "5", 340}}) {
        SetUp();
        setSetting(QStringLiteral("Langue"), QStringLiteral("Langue"), QStringLiteral("1"));
        setSetting(QString::fromLatin1(k.section), QString::fromLatin1(k.key), QString::fromLatin1(k.text));
        vx::drive::pins().Bits_Sens[2] = 0;   // marks the tables as not rebuilt
        C().Machine_Largeur = 99;
        try {
            vx::Charge_Configuration();
            ADD_FAILURE() << k.key << " did not fail";
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), k.error) << k.key;
        }
        EXPECT_EQ(C().Machine_Largeur, 99) << k.key;  // read after every failing key
        EXPECT_EQ(vx::drive::pins().Bits_Sens[2], 0) << k.key;
        EXPECT_EQ(C().Table_Courante, QStringLiteral("Default")) << k.key;
        EXPECT_EQ(vx::g().Tampon_Global, QStringLiteral("Init")) << k.key;
        if (k.error == 340) EXPECT_EQ(vx::g().Langue, QStringLiteral("5"));
        else EXPECT_EQ(vx::g().Langue, QStringLiteral("1"));
    }
    // LPT is read after the step pins: those keep the values they got.
    SetUp();
    setSetting(QStringLiteral("Port"), QStringLiteral("LPT"), QStringLiteral("abc"));
    EXPECT_THROW(vx::Charge_Configuration(), vx::VxError);
    EXPECT_EQ(C().Y2.Avance, 9);
    EXPECT_EQ(C().X1.mm, 0.00625);
}

// Missing keys take their defaults and the load goes to its end.
TEST_F(ConfigTest, AMissingSettingsFileStillLoadsDefaultsAndBuildsThePinTables) {
    QFile::remove(path(QStringLiteral("VORLIX.INI")));
    C().X1.mm = 0.01;   // values with no default keep what they held
    vx::drive::pins().Bits_Pas[5] = 0;
    ASSERT_NO_THROW(vx::Charge_Configuration());
    EXPECT_EQ(C().X1.mm, 0.01);
    EXPECT_EQ(C().X1.Avance, 0);
    EXPECT_EQ(C().V_Max, 6);
    EXPECT_EQ(C().Machine_Longueur, 500);
    EXPECT_EQ(C().Carte, QStringLiteral("KORVEN"));
    EXPECT_EQ(C().Table_Courante, QStringLiteral("Default"));
    EXPECT_EQ(vx::drive::pins().Bits_Pas[5], 8);
    EXPECT_EQ(B().Bloc_Largeur, 250);
    EXPECT_EQ(vx::g().Tampon_Global, QStringLiteral("0"));
    EXPECT_EQ(vx::g().Port_LPT, 888);
}

} // namespace
