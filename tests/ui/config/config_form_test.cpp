// The configuration form over its model: life cycle, table commands, the
// settings handlers and the refusals that keep the drive's pins sound.
#include "config_form_fixture.h"

#include "core/numentry_model.h"
#include "core/pintables.h"
#include "platform/safestate.h"
#include "view3d/scene3d.h"

#include <QDir>
#include <optional>

namespace {

using vxtest::ConfigFormTest;

TEST_F(ConfigFormTest, ActivationReloadsTheStoredConfiguration) {
    // An edit not saved gives way to the stored value at the next activation.
    frm()[QStringLiteral("Text17")].setText(QStringLiteral("0,5"));
    ctl().quitte(QStringLiteral("Text17"));
    EXPECT_EQ(vx::config().X1.mm, 0.5);
    frm()[QStringLiteral("Text7")].setText(QStringLiteral("900"));
    EXPECT_EQ(vx::config().Machine_Largeur, 900);
    ctl().Form_Activate();
    EXPECT_EQ(frm()[QStringLiteral("Text17")].text(), QStringLiteral("0,00625"));
    EXPECT_EQ(vx::config().X1.mm, 0.00625);
    EXPECT_EQ(frm()[QStringLiteral("Text7")].text(), QStringLiteral("800"));
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - Default"));
    // The activation copies the main window's feed and the maximum speed.
    EXPECT_EQ(frm()[QStringLiteral("HScroll1")].maximum(), 6);
    EXPECT_EQ(frm()[QStringLiteral("VMax")].text(), QStringLiteral("6"));
}

TEST_F(ConfigFormTest, LoadRunsOncePerOpeningAndKeepsCameraAndLight) {
    const int loads = frm().value(QStringLiteral("Loads")).toInt();
    const int camera = vx::frmconfig::vue3d().Vue3D_Camera;
    ASSERT_GT(camera, 0);
    ctl().Form_Activate();
    EXPECT_EQ(frm().value(QStringLiteral("Loads")).toInt(), loads);
    vx::v3d::scene3d().Cameras[camera].Render_Mode = 5;
    vx::frmconfig::vue3d().Vue3D_Distance = 100;
    ctl().Form_Unload();
    ctl().show();
    EXPECT_EQ(frm().value(QStringLiteral("Loads")).toInt(), loads + 1);
    EXPECT_EQ(vx::frmconfig::vue3d().Vue3D_Camera, camera);
    EXPECT_EQ(vx::frmconfig::vue3d().Vue3D_Distance, 370);
    // The preview was rebuilt with the form's own view option ("Surface").
    EXPECT_EQ(vx::v3d::scene3d().Cameras[camera].Render_Mode, 5);
    EXPECT_GT(vx::frmconfig::vue3d().Vue3D_Objet, 0);
}

TEST_F(ConfigFormTest, BothWaysOfClosingWriteTheSameFile) {
    auto edite = [this] {
        frm()[QStringLiteral("Text6")].setText(QStringLiteral("1200"));
        frm()[QStringLiteral("Check6")].setValue(1);
        frm()[QStringLiteral("Text2")].setText(QStringLiteral("400"));
    };
    edite();
    ctl().Form_Unload();
    const QByteArray parBoite = readFile(QStringLiteral("VORLIX.INI"));
    EXPECT_EQ(shownMain, 1);
    writeFile(QStringLiteral("VORLIX.INI"), vxtest::kSettings);
    ctl().show();
    edite();
    ASSERT_TRUE(ctl().clique(QStringLiteral("IM_QUIT")));
    EXPECT_EQ(readFile(QStringLiteral("VORLIX.INI")), parBoite);
    EXPECT_EQ(shownMain, 2);
    EXPECT_EQ(setting(QStringLiteral("Machine"), QStringLiteral("Longueur")), QStringLiteral("1200"));
    EXPECT_EQ(setting(QStringLiteral("Sens"), QStringLiteral("Y1_Inv")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("Pas"), QStringLiteral("X2_NbPas")), QStringLiteral("400"));
    EXPECT_EQ(ctl().sauvegardes(), 2);
    // Each closing asked its one question (answered "save"), nothing else.
    ASSERT_EQ(scripted.messages().size(), 2);
    for (const QString& m : scripted.messages()) EXPECT_TRUE(m.contains(QStringLiteral("VORLIX.INI"))) << m.toStdString();
}

TEST_F(ConfigFormTest, RappelerReadsTheSettingsFileAndTableDialogsCancelled) {
    writeFile(QStringLiteral("M.TAB"), vxtest::kTable);
    scripted.files.push_back(path(QStringLiteral("M.TAB")));
    ctl().clique(QStringLiteral("IM_SELECT_TABLE"));
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - ") + path(QStringLiteral("M.TAB")));
    EXPECT_EQ(frm()[QStringLiteral("Text7")].text(), QStringLiteral("1000"));

    // Cancelled dialogs change nothing.
    ctl().clique(QStringLiteral("IM_SELECT_TABLE"));
    ctl().clique(QStringLiteral("IM_ADD_TABLE"));
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - ") + path(QStringLiteral("M.TAB")));
    EXPECT_EQ(vx::config().Machine_Largeur, 1000);
    EXPECT_EQ(ctl().sauvegardes(), 0);

    // The settings file's own keys, not built-in values.
    setSetting(QStringLiteral("Machine"), QStringLiteral("Largeur"), QStringLiteral("650"));
    ctl().clique(QStringLiteral("Command3(0)"));
    EXPECT_EQ(frm().caption(), QStringLiteral("Configuration - Default"));
    EXPECT_EQ(vx::config().Machine_Largeur, 650);
    EXPECT_EQ(frm()[QStringLiteral("Text7")].text(), QStringLiteral("650"));
    EXPECT_EQ(setting(QStringLiteral("Projet"), QStringLiteral("Machine")), QStringLiteral("Default"));
}

TEST_F(ConfigFormTest, AddTableWritesTheAcceptedPinsAndBecomesCurrent) {
    scripted.files.push_back(path(QStringLiteral("NEUF")));
    frm()[QStringLiteral("Combo1(0)")].setText(QStringLiteral("12"));
    ctl().clique(QStringLiteral("IM_ADD_TABLE"));
    EXPECT_EQ(vx::config().Table_Courante, path(QStringLiteral("NEUF.TAB")));
    EXPECT_EQ(vx::ini::read(path(QStringLiteral("NEUF.TAB")), QStringLiteral("Avance"), QStringLiteral("X1_Avance"), {}),
              QStringLiteral("3"));
    EXPECT_EQ(frm()[QStringLiteral("Combo1(0)")].text(), QStringLiteral("12"));
    ASSERT_EQ(scripted.messages().size(), 1);
    // The box is named as the form shows it, never by its control name.
    EXPECT_TRUE(scripted.messages().front().contains(QStringLiteral("Moteur X1 Avance")));
    EXPECT_FALSE(scripted.messages().front().contains(QStringLiteral("Combo1")));
    EXPECT_EQ(ctl().sauvegardes(), 1);
}

TEST_F(ConfigFormTest, PinCombosTakeOnlyFreeDataPins) {
    struct Cas {
        const char* action;  // "type" or "pick"
        int combo;
        const char* texte;
        const char* montre;   // the combo's text afterwards
        double champ;         // the field afterwards
        int messages;
    };
    // Start: X1 3/2, X2 5/4, Y1 7/6, Y2 9/8.
    const Cas cas[] = {
        {"type", 0, "3x", "3", 3, 0},
        {"type", 0, "abc", "0", 3, 0},
        {"type", 0, "12", "12", 3, 0},
        {"type", 0, "5", "5", 3, 0},    // X2's step pin: not taken
        {"pick", 3, "3", " ", 4, 1},    // X1's step pin: "Sortie déjà utilisée", blank
        {"pick", 3, "12", " ", 4, 2},   // message 29, "2" is X1's direction pin: blank
        {"pick", 0, "2", " ", 3, 1},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.action) + " " + k.texte);
        SetUp();
        const QString nom = QStringLiteral("Combo1(%1)").arg(k.combo);
        if (QLatin1String(k.action) == QLatin1String("type")) frm()[nom].setText(QString::fromUtf8(k.texte));
        else ctl().choisitDansListe(nom, QString::fromUtf8(k.texte));
        EXPECT_EQ(frm()[nom].text(), QString::fromUtf8(k.montre));
        const vx::Axe& a = *vx::config().axe(k.combo / 2 + 1);
        EXPECT_EQ(k.combo % 2 == 0 ? a.Avance : a.Sens, k.champ);
        EXPECT_EQ(scripted.messages().size(), k.messages);
        TearDown();
    }
}

TEST_F(ConfigFormTest, AFreePinIsTakenAndItsDirectionMasksFollowTheBox) {
    ctl().choisitDansListe(QStringLiteral("Combo1(3)"), QStringLiteral("2"));  // X1's: refused
    EXPECT_EQ(vx::config().X2.Sens, 4);
    frm()[QStringLiteral("Check2")].setValue(1);  // X1 inverted, direction pin 2
    const auto& t = vx::drive::pins();
    EXPECT_EQ(t.Bits_Sens[2], 0);
    EXPECT_EQ(t.Bits_Sens_Inv[2], 1);
    EXPECT_EQ(vx::config().X1.Inv, 1);
    // Pins 2..9 are all used: free X1's direction by a swap of two fields.
    vx::config().Y2.Sens = 0;
    frm()[QStringLiteral("Combo1(1)")].setText(QStringLiteral("8"));
    EXPECT_EQ(vx::config().X1.Sens, 8);
    EXPECT_EQ(t.Bits_Sens[2], 1);        // the old pin back to its forward sense
    EXPECT_EQ(t.Bits_Sens_Inv[2], 0);
    EXPECT_EQ(t.Bits_Sens[8], 0);        // the new pin takes the box
    EXPECT_EQ(t.Bits_Sens_Inv[8], 64);
    // The keyboard's toggle acts as the mouse's; twice gives the first sense back.
    frm()[QStringLiteral("Check2")].setValue(0);
    EXPECT_EQ(t.Bits_Sens[8], 64);
    EXPECT_EQ(t.Bits_Sens_Inv[8], 0);
    EXPECT_EQ(vx::config().X1.Inv, 0);
}

// With every data pin in use, two signals exchange their pins by picks: a
// signal whose pick was refused no longer holds its pin for the others.
TEST_F(ConfigFormTest, TwoPinsAreExchangedByPicks) {
    // Start: X1 step 3, direction 2.
    ctl().choisitDansListe(QStringLiteral("Combo1(0)"), QStringLiteral("2"));   // the direction's: refused
    EXPECT_EQ(scripted.messages().size(), 1);
    EXPECT_EQ(vx::config().X1.Avance, 3);
    ctl().choisitDansListe(QStringLiteral("Combo1(1)"), QStringLiteral("3"));   // the refused step's pin: taken
    EXPECT_EQ(vx::config().X1.Sens, 3);
    ctl().choisitDansListe(QStringLiteral("Combo1(0)"), QStringLiteral("2"));   // now free
    EXPECT_EQ(vx::config().X1.Avance, 2);
    EXPECT_EQ(vx::config().X1.Sens, 3);
    EXPECT_EQ(scripted.messages().size(), 1);
    ctl().Form_Unload();
    EXPECT_EQ(setting(QStringLiteral("Avance"), QStringLiteral("X1_Avance")), QStringLiteral("2"));
    EXPECT_EQ(setting(QStringLiteral("Sens"), QStringLiteral("X1_Sens")), QStringLiteral("3"));
}

// Closed before the exchange is complete, both signals keep their own pins.
TEST_F(ConfigFormTest, AnExchangeLeftHalfDoneIsNotSaved) {
    ctl().choisitDansListe(QStringLiteral("Combo1(0)"), QStringLiteral("2"));
    ctl().choisitDansListe(QStringLiteral("Combo1(1)"), QStringLiteral("3"));
    ctl().Form_Unload();
    EXPECT_EQ(vx::config().X1.Avance, 3);
    EXPECT_EQ(vx::config().X1.Sens, 2);
    EXPECT_EQ(setting(QStringLiteral("Avance"), QStringLiteral("X1_Avance")), QStringLiteral("3"));
    EXPECT_EQ(setting(QStringLiteral("Sens"), QStringLiteral("X1_Sens")), QStringLiteral("2"));
}

TEST_F(ConfigFormTest, StoredInversionsSurviveTheDisplay) {
    setSetting(QStringLiteral("Sens"), QStringLiteral("Y1_Inv"), QStringLiteral("1"));
    ctl().Form_Activate();
    EXPECT_EQ(frm()[QStringLiteral("Check6")].value(), 1);
    EXPECT_EQ(vx::config().Y1.Inv, 1);
    EXPECT_EQ(vx::drive::pins().Bits_Sens[6], 0);
    EXPECT_EQ(vx::drive::pins().Bits_Sens_Inv[6], 16);
}

TEST_F(ConfigFormTest, SwapExchangesRootAndTipPinsAndSaves) {
    const char* pins[8] = {"2", "3", "4", "5", "6", "7", "8", "9"};
    vx::Config_Machine& c = vx::config();
    c.X1.Avance = 2; c.X1.Sens = 3; c.X2.Avance = 4; c.X2.Sens = 5;
    c.Y1.Avance = 6; c.Y1.Sens = 7; c.Y2.Avance = 8; c.Y2.Sens = 9;
    for (int i = 0; i < 8; ++i) frm()[QStringLiteral("Combo1(%1)").arg(i)].setText(QString::fromLatin1(pins[i]));
    ctl().clique(QStringLiteral("Command5"));
    const char* apres[8] = {"4", "5", "2", "3", "8", "9", "6", "7"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frm()[QStringLiteral("Combo1(%1)").arg(i)].text(), QString::fromLatin1(apres[i])) << i;
    EXPECT_EQ(c.X1.Avance, 4);
    EXPECT_EQ(c.Y2.Sens, 7);
    EXPECT_EQ(setting(QStringLiteral("Avance"), QStringLiteral("X1_Avance")), QStringLiteral("4"));
    EXPECT_EQ(setting(QStringLiteral("Sens"), QStringLiteral("Y2_Sens")), QStringLiteral("7"));
    EXPECT_EQ(ctl().sauvegardes(), 1);
    EXPECT_TRUE(scripted.messages().isEmpty());
}

TEST_F(ConfigFormTest, SizeBoxesClampAndThePreviewFollows) {
    const struct {
        const char* box;
        const char* texte;
        const char* montre;
        double vx::Config_Machine::*champ;
    } cas[] = {
        {"Text7", "2000", "1500", &vx::Config_Machine::Machine_Largeur},
        {"Text7", "10", "30", &vx::Config_Machine::Machine_Largeur},
        {"Text7", "", "30", &vx::Config_Machine::Machine_Largeur},
        {"Text6", "2000", "1500", &vx::Config_Machine::Machine_Longueur},
        {"Text8", "2000", "1500", &vx::Config_Machine::Machine_Hauteur},
        {"Text8", "12,5", "30", &vx::Config_Machine::Machine_Hauteur},
        {"Text6", "640", "640", &vx::Config_Machine::Machine_Longueur},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(std::string(k.box) + "=" + k.texte);
        const int avant = frm().value(QStringLiteral("Vue3D_Redessine")).toInt();
        frm()[QString::fromLatin1(k.box)].setText(QString::fromLatin1(k.texte));
        EXPECT_EQ(frm()[QString::fromLatin1(k.box)].text(), QString::fromLatin1(k.montre));
        EXPECT_EQ(vx::config().*(k.champ), vx::num::system(QString::fromLatin1(k.montre)).value());
        EXPECT_GT(frm().value(QStringLiteral("Vue3D_Redessine")).toInt(), avant);
    }
}

// The machine width typed digit by digit (bounds 30 to 1500) is settled when
// the box is left or the form closes, and saved as typed.
TEST_F(ConfigFormTest, MachineSizeTypedDigitByDigitIsSavedAsTyped) {
    vx::Control& largeur = frm()[QStringLiteral("Text7")];
    QStringList vus;
    for (const QChar ch : QStringLiteral("800")) {
        vx::numentry::typeKey(largeur, ch);
        vus << vx::numentry::shown(largeur);
    }
    EXPECT_EQ(vus, (QStringList{"8", "80", "800"}));
    EXPECT_EQ(vx::config().Machine_Largeur, 800);
    // "8" alone, the form closed: the entry ends at the minimum.
    vx::numentry::leave(largeur);
    vx::numentry::typeKey(frm()[QStringLiteral("Text8")], u'8');
    EXPECT_NE(vx::config().Machine_Hauteur, 8);
    ctl().Form_Unload();
    EXPECT_EQ(setting(QStringLiteral("Machine"), QStringLiteral("Largeur")), QStringLiteral("800"));
    EXPECT_EQ(setting(QStringLiteral("Machine"), QStringLiteral("Hauteur")), QStringLiteral("30"));
}

TEST_F(ConfigFormTest, MillimetresPerStepAbove0Only) {
    const struct {
        const char* texte;
        const char* montre;
        double mm;
        bool refuse;
    } cas[] = {
        {"0,01", "0,01", 0.01, false}, {"0.02", "0,02", 0.02, false}, {"0", "0,00625", 0.00625, true},
        {"-1", "0,00625", 0.00625, true}, {"abc", "0,00625", 0.00625, true}, {"", "0,00625", 0.00625, true},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.texte);
        SetUp();
        frm()[QStringLiteral("Text15")].setText(QString::fromLatin1(k.texte));
        ctl().quitte(QStringLiteral("Text15"));
        EXPECT_EQ(frm()[QStringLiteral("Text15")].text(), QString::fromLatin1(k.montre));
        EXPECT_EQ(vx::config().Y1.mm, k.mm);
        EXPECT_EQ(scripted.messages().size(), k.refuse ? 1 : 0);
        TearDown();
    }
}

TEST_F(ConfigFormTest, VMaxBelow1OrNotANumberIsRefused) {
    frm()[QStringLiteral("VMax")].setText(QStringLiteral("8,5"));
    EXPECT_EQ(vx::config().V_Max, 8.5);
    EXPECT_EQ(frm()[QStringLiteral("HScroll1")].maximum(), 8);  // half to even
    EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("HScroll1")].maximum(), 8);
    for (const char* t : {"0", "abc", "0,5", ""}) {
        frm()[QStringLiteral("VMax")].setText(QString::fromLatin1(t));
        EXPECT_EQ(frm()[QStringLiteral("VMax")].text(), QStringLiteral("8,5")) << t;
        EXPECT_EQ(vx::config().V_Max, 8.5);
        EXPECT_EQ(frm()[QStringLiteral("HScroll1")].maximum(), 8);
    }
    // A lower maximum brings the feed value down with it.
    frm()[QStringLiteral("HScroll1")].setValue(8);
    frm()[QStringLiteral("VMax")].setText(QStringLiteral("3"));
    EXPECT_EQ(frm()[QStringLiteral("HScroll1")].value(), 3);
}

TEST_F(ConfigFormTest, HeatAndMotorPinsAreCheckedAndAppliedSafely) {
    std::vector<int> pinAuSur;
    vx::safety::setSafeStateRoutine([&pinAuSur] { pinAuSur.push_back(vx::config().Pin_Chauffe); });
    frm()[QStringLiteral("ComboP")].setText(QStringLiteral("12"));  // no control bit
    EXPECT_EQ(frm()[QStringLiteral("ComboP")].text(), QStringLiteral("16"));
    EXPECT_EQ(vx::config().Pin_Chauffe, 16);
    frm()[QStringLiteral("ComboP")].setText(QStringLiteral("17"));  // the motors' pin
    EXPECT_EQ(vx::config().Pin_Chauffe, 16);
    EXPECT_EQ(scripted.messages().size(), 2);
    EXPECT_TRUE(pinAuSur.empty());
    // A sound pin: the safe state runs with the old pin first.
    ctl().choisitDansListe(QStringLiteral("ComboP"), QStringLiteral("14"));
    EXPECT_EQ(vx::config().Pin_Chauffe, 14);
    ASSERT_EQ(pinAuSur.size(), 1u);
    EXPECT_EQ(pinAuSur[0], 16);
    // Empty selects the list's first item.
    frm()[QStringLiteral("ComboM")].setText(QString());
    EXPECT_EQ(frm()[QStringLiteral("ComboM")].text(), QStringLiteral("17"));
    // The timer pin is an input: any number.
    frm()[QStringLiteral("ComboT")].setText(QStringLiteral("12"));
    EXPECT_EQ(vx::config().Pin_Timer, 12);
    // With the board the masks are shown, not checked.
    vx::g().Mode_USB = -1;
    frm()[QStringLiteral("ComboM")].setText(QStringLiteral("32"));
    EXPECT_EQ(vx::config().Pin_Moteur, 32);
    vx::safety::setSafeStateRoutine(nullptr);
}

TEST_F(ConfigFormTest, BoardPortAndOtherSettings) {
    ctl().choisitDansListe(QStringLiteral("Combo2"), QStringLiteral("PELTRA"));
    EXPECT_TRUE(frm()[QStringLiteral("Check1")].enabled());
    frm()[QStringLiteral("Check1")].setValue(1);
    ctl().choisitDansListe(QStringLiteral("Combo2"), QStringLiteral("KORVEN"));
    EXPECT_FALSE(frm()[QStringLiteral("Check1")].enabled());
    EXPECT_EQ(frm()[QStringLiteral("Check1")].value(), 0);
    EXPECT_EQ(vx::config().Carte, QStringLiteral("KORVEN"));

    frm()[QStringLiteral("Text10")].setText(QStringLiteral("OK"));
    ctl().clique(QStringLiteral("Option2"));
    EXPECT_EQ(vx::g().Port_LPT, 632);
    EXPECT_EQ(frm()[QStringLiteral("Option1")].value(), 0);
    EXPECT_TRUE(frm()[QStringLiteral("Text10")].text().isEmpty());

    frm()[QStringLiteral("P_Perdus(0)")].setText(QString());
    EXPECT_EQ(frm()[QStringLiteral("P_Perdus(0)")].text(), QStringLiteral("0"));
    frm()[QStringLiteral("P_Perdus(0)")].setText(QStringLiteral("1.5mm"));
    EXPECT_EQ(vx::config().X_Perdus, 1.5);

    frm()[QStringLiteral("Combo3")].setListIndex(1);
    EXPECT_EQ(vx::config().Position_Moteur, 1);
    ctl().clique(QStringLiteral("Option7"));
    EXPECT_EQ(vx::config().Panneau_Moteur, 1);
    ctl().clique(QStringLiteral("Option8(1)"));
    EXPECT_EQ(vx::config().Butees, std::optional<bool>(false));
}

TEST_F(ConfigFormTest, ClosingWithUnsavedPinsAndAFailedSaveStillCompletes) {
    frm()[QStringLiteral("Combo1(2)")].setText(QStringLiteral("12"));
    // A change that the save writes (answered "save" when asked).
    frm()[QStringLiteral("Text2")].setText(QStringLiteral("400"));
    // The program folder is gone: every write fails.
    vx::folder::setProgram(path(QStringLiteral("parti")));
    ctl().Form_Unload();
    EXPECT_EQ(shownMain, 1);
    EXPECT_FALSE(ctl().shown());
    const QStringList m = scripted.messages();
    ASSERT_GE(m.size(), 2);
    int pins = 0;
    for (const QString& t : m) pins += t.contains(QStringLiteral("Moteur X2 Avance")) ? 1 : 0;
    EXPECT_EQ(pins, 1);
    EXPECT_TRUE(m.join(u'\n').contains(QStringLiteral("parti")));
}

} // namespace
