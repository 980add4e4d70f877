// The block form's life, cut launch and machine controls over its models.
#include "forme_fixture.h"

#include "drive/clavier.h"
#include "drive/drivestate.h"
#include "drive/heat.h"
#include "drive/jog.h"
#include "drive/motion.h"
#include "drive/reglage.h"
#include "drive/stepfile.h"
#include "core/pintables.h"
#include "geometry/profilechart.h"
#include "platform/machineio.h"
#include "platform/safestate.h"
#include "ui/common/formregistry.h"
#include "ui/main/main_controller.h"
#include "ui/block/bloc_checks.h"
#include "ui/block/bloc_disposition.h"
#include "ui/common/driveevents_ui.h"

#include <algorithm>
#include <cmath>

using vx::bloc::Champ;

namespace {

// The largest distance between the pairs the length check compares.
double ecartLongueur(BlocFixture& f) {
    using C = Champ;
    // Each pair joins a point at side 0 to one at side W; two points of the same side are not
    // compared. With the figures of droite() in fleche_test.cpp (leading edge 260 and 210,
    // trailing edge 10 and 210) the distances are 50, 200, 50 and 200, so the result is 200.
    const std::pair<C, C> paires[] = {{C::X_BA_Cote0, C::X_BdF_CoteW},
                                      {C::X_BA_CoteW, C::X_BdF_Cote0},
                                      {C::X_BA_Cote0, C::X_BA_CoteW},
                                      {C::X_BdF_Cote0, C::X_BdF_CoteW}};
    double d = 0;
    for (const auto& [a, b] : paires) d = std::max(d, std::fabs(f.number(a) - f.number(b)));
    return d;
}

} // namespace

// ---- Opening ----

TEST_F(FormeFixture, GoOpensTheFormIdleWithTheWingCopied) {
    // ouvre() sets the state to "1" before the load; the "0" expected below is the activation's
    // work, and it is what the other tests rely on as the idle state.
    ouvre();
    EXPECT_TRUE(vx::bloc::Charge());
    EXPECT_EQ(bloc().etat(), "0");
    EXPECT_TRUE(vx::g().Bloc_Ouvert.load());
    EXPECT_EQ(text(Champ::Etat_Placement), "1");
    EXPECT_EQ(box("Text7"), "30");
    EXPECT_EQ(box("Text10"), "400");
    EXPECT_EQ(c("Label32").caption(), "00:00:00");
    EXPECT_EQ(c("I_degagement").listIndex(), 0);  // "Aucun" when nothing was chosen
    EXPECT_EQ(c("Label13").caption(), "Chauffe fixe");
    // The whole line is compared, runs of spaces included. The tip's file name and the skin of 0
    // come from the values FormeFixture::SetUp() types into the main window; the chords,
    // thicknesses and sweep come from the placement fixture.
    EXPECT_EQ(c("Label33").caption(),
              QString::fromUtf8("Envergure: 400 mm    Emplanture: 200mm / 30mm       Saumon:     100mm / 20mm    "
                                "tip.dat   Flèche:     20   Peau:     0"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FormeFixture, LengthCheckPassesAtTheMachineLengthAndFailsBeyond) {
    // The first opening only measures. A machine this long cannot fail the check, so the form's
    // own fields can give the length the wing needs, and that length then serves as the exact
    // limit.
    vx::config().Machine_Longueur = 100000;
    ouvre();
    ASSERT_TRUE(vx::bloc::Charge());
    const double d = ecartLongueur(*this);
    // A distance of 0 would make both limits below meaningless, so the test stops here in that
    // case.
    ASSERT_GT(d, 0);
    vx::bloc::IM_QUIT_Click();
    ASSERT_FALSE(vx::bloc::Charge());

    struct Cas {
        double longueur;
        bool ouvert;
    };
    // The limit itself is accepted: if the wing needs 200, a machine of 200 opens the form and one
    // of 199 refuses it.
    for (const Cas k : {Cas{d, true}, Cas{d - 1, false}}) {
        SCOPED_TRACE(k.longueur);
        // The dialogs keep what they have shown; without this, a message of one round would count
        // in the next.
        dialogs.shown.clear();
        bool fermee = false;
        // Set again in each round because the hook refers to that round's own fermee.
        vx::bloc::crochets().fermeFenetre = [&] { fermee = true; };
        vx::config().Machine_Longueur = k.longueur;
        ouvre();
        EXPECT_EQ(vx::bloc::Charge(), k.ouvert);
        // Read before the quit below, so that in the accepted case it tells only whether the
        // opening closed the window.
        EXPECT_EQ(fermee, !k.ouvert);
        if (k.ouvert) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
            // ouvre() calls Form_Load() only when the form is not loaded. Left open, the form
            // would merely be activated in the next round.
            vx::bloc::IM_QUIT_Click();
        } else {
            // The text comes from the entry 2BL=L2** of the fixture's language file; the asterisks
            // are not part of what the user sees.
            EXPECT_EQ(dialogs.messages(), QStringList{"L2"});
            // A failed check leaves its own chart as the current one: MSChart1 for the length,
            // MSChart2 for the height in the next test.
            EXPECT_EQ(vx::g().Graphique_Courant, "MSChart1");
            EXPECT_FALSE(vx::g().Bloc_Ouvert.load());
            // The unload empties the fit-error field after the message.
            EXPECT_EQ(text(Champ::Etat_Placement), "");
        }
    }
}

TEST_F(FormeFixture, HeightCheckFailsWithMessage200) {
    // 10 is less than the root's thickness alone, which is 30, so no placement of this wing can
    // pass.
    vx::config().Machine_Hauteur = 10;
    bool fermee = false;
    vx::bloc::crochets().fermeFenetre = [&] { fermee = true; };
    ouvre();
    EXPECT_FALSE(vx::bloc::Charge());
    EXPECT_TRUE(fermee);
    EXPECT_EQ(dialogs.messages(), QStringList{"H200"});
    EXPECT_EQ(vx::g().Graphique_Courant, "MSChart2");
}

// The main window's Text17 is the probe here and in later tests: an activation that takes effect
// copies it into the form's Text10. Typing 350 and still finding 400 shows that the activation did
// nothing.
TEST_F(FormeFixture, ActivationDuringACutOrAPositioningDoesNothing) {
    ouvre();
    for (const char* e : {"assist", "free", "Pos"}) {
        SCOPED_TRACE(e);
        bloc().setEtat(QString::fromLatin1(e));
        main("Text17", "350");
        vx::bloc::Form_Activate();
        EXPECT_EQ(box("Text10"), "400");
        EXPECT_EQ(bloc().etat(), QString::fromLatin1(e));
        // Put back so that the next state starts with both windows agreeing on 400.
        main("Text17", "400");
    }
    // Idle, a re-activation copies again.
    bloc().setEtat(QStringLiteral("0"));
    main("Text17", "350");
    vx::bloc::Form_Activate();
    EXPECT_EQ(box("Text10"), "350");
    EXPECT_TRUE(vx::bloc::Charge());
}

// ---- Closing ----

TEST_F(FormeFixture, CloseRefusedWhileTheMotorsAreOnOrASimulationRuns) {
    int peaux = 0;
    vx::bloc::crochets().retirePeaux = [&peaux] { ++peaux; };
    ouvre();
    // Taken before the refused closes: a refusal must not write the [Bloc] section, so the file
    // has to stay the same line for line.
    const QStringList avant = ini();
    // Each round sets up one reason to refuse on its own: first the yellow STOP button, which
    // marks the motors as on, then a simulation mode of 1.
    for (int cas = 0; cas < 2; ++cas) {
        SCOPED_TRACE(cas);
        if (cas == 0) c("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kJaune);
        else vx::g().Mode_Decoupe = 1;
        // Both ways out are tried. Ferme() reports the refusal, while IM_QUIT_Click() returns
        // nothing and can be judged only by its effects.
        EXPECT_FALSE(vx::bloc::Ferme());
        vx::bloc::IM_QUIT_Click();
        EXPECT_TRUE(vx::bloc::Charge());
        EXPECT_TRUE(vx::g().Bloc_Ouvert.load());
        EXPECT_EQ(peaux, 0);
        EXPECT_EQ(ini(), avant);
        // Both causes are cleared whatever the round, otherwise the colour of the first would hide
        // whether the mode alone is enough to refuse, and the final close would fail.
        c("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kFaceBouton);
        vx::g().Mode_Decoupe = 0;
    }
    // Closed afterwards: the skins come off once.
    EXPECT_TRUE(vx::bloc::Ferme());
    EXPECT_EQ(peaux, 1);
    EXPECT_FALSE(vx::g().Bloc_Ouvert.load());
}

TEST_F(FormeFixture, CloseWritesSectionBlocKeyByKeyAndGivesTheSweepBack) {
    ouvre();
    box("Text1", "105");
    box("zFleche", "25");
    c("Combo1").setListIndex(2);
    // Read back from the box rather than compared with "25", as the control may hold another text
    // than the one typed.
    const QString fleche = box("zFleche");
    vx::bloc::IM_QUIT_Click();
    EXPECT_FALSE(vx::bloc::Charge());
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    QStringList cles;
    // Takes the lines after [Bloc] up to the end of the file, so that section has to be the last
    // one; SetUp() writes only [Projet] before it. Cutting at the first "=" keeps keys with spaces
    // whole: "Marge Gauche=105" gives "Marge Gauche". If the section is missing, indexOf() gives
    // -1, all lines are taken and the comparison fails.
    for (const QString& l : ini().mid(ini().indexOf(QStringLiteral("[Bloc]")) + 1)) cles << l.section(u'=', 0, 0);
    EXPECT_EQ(cles, (QStringList{"Hauteur", "Largeur", "Longueur", "Marge Gauche", "Marge a vide", "Marge inferieure",
                                 "Marge Haute", "Marge Basse"}));
    // One value changed in the form and one left as it was opened: both have to reach the file.
    EXPECT_TRUE(ini().contains(QStringLiteral("Marge Gauche=105")));
    EXPECT_TRUE(ini().contains(QStringLiteral("Largeur=600")));
    EXPECT_EQ(main()[QStringLiteral("zFleche")].text(), fleche);
    EXPECT_EQ(main()[QStringLiteral("Combo1")].listIndex(), 2);
}

// ---- Cut launch ----

struct CasLancement {
    // More than a label: the loop compares it with "cancel" to choose extra checks, so renaming
    // that row would silently drop them.
    const char* nom;
    bool chauffe;
    // 0 means that no answer is scripted, for the rows where the question is not expected.
    int reponse;          // answer to the no-heat question
    const char* dialogue; // "assist", "free", "cancel"; nullptr: not shown
    QStringList appels;
    // Empty when no run is expected. The pilot's field is cleared before each launch, and a null
    // QString equals an empty one.
    const char* etatPendant;
    bool lance;           // the cut ran (and ended)
};

TEST_F(FormeFixture, LaunchPaths) {
    // In the expected calls the digit is the argument or the mode: "decoupe0" is a cut with
    // Mode_Decoupe at 0, "chauffe0" switches the heat off. The two rows that run end alike, with
    // the step files removed and then the heat cut, whichever button started them.
    const CasLancement cas[] = {
        {"no heat, No", false, vx::answer::No, nullptr, {}, "", false},
        {"cancel", true, 0, "cancel", {}, "", false},
        // The run switches the motors on itself, once the cut is built and
        // checked: the launch powers nothing before.
        {"assisted", true, 0, "assist", {"decoupe0", "supprime", "chauffe0"}, "assist", true},
        {"free without heat, Yes", false, vx::answer::Yes, "free", {"decoupe0", "supprime", "chauffe0"}, "free", true},
    };
    for (const CasLancement& k : cas) {
        SCOPED_TRACE(k.nom);
        ouvre();
        // Cleared after the opening, so that calls made while the form loads are not taken for the
        // launch's.
        pilote.appels.clear();
        pilote.etatPendant.clear();
        dialogs.answers.clear();
        if (k.reponse) dialogs.answers.push_back(k.reponse);
        // The gauge starts hidden so that its state afterwards tells something: a cut that ran
        // leaves it shown, one that was given up leaves it alone.
        vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")].setValue(0);
        main()[QStringLiteral("PB_Chauffe")].setValue(k.chauffe ? 1 : 0);
        bool montre = false;
        // Plays the pre-cut window: load, activation, then one button, in the order the window
        // would go through. Any dialogue other than "cancel" and "free" presses the assisted
        // button.
        vx::bloc::crochets().warnDecoupe = [&] {
            montre = true;
            vx::bloc::Warn_Load();
            vx::bloc::Warn_Activate();
            const QString d = QString::fromLatin1(k.dialogue);
            if (d == QLatin1String("cancel")) vx::bloc::Warn_Command7_Click();
            else vx::bloc::Warn_Command4_Click(d == QLatin1String("free") ? 1 : 0);
        };
        // The recording pilot calls the end function before decoupe() returns, so the launch and
        // its clean-up are both over when this call comes back.
        vx::bloc::Command3_Click();
        EXPECT_EQ(montre, k.dialogue != nullptr);
        EXPECT_EQ(pilote.appels, k.appels);
        EXPECT_EQ(pilote.etatPendant, QString::fromLatin1(k.etatPendant));
        EXPECT_TRUE(c("Command9").enabled());
        // "Estimations" in its place, after a cut or a cut that did not start.
        EXPECT_TRUE(c("Command6").visible());
        EXPECT_FALSE(c("Text14").visible());
        EXPECT_EQ(vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")].value(), k.lance ? 1 : 0);
        if (QString::fromLatin1(k.nom) == QLatin1String("cancel")) {
            // The row enters with the heat on. Cancelling has to raise the stop flag and also
            // release the heat button.
            EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
            EXPECT_EQ(main()[QStringLiteral("PB_Chauffe")].value(), 0);
        }
        if (k.lance) {
            EXPECT_EQ(c("Label32").caption(), "00:00:00");
            // The eleven lamps, 0 to 10, have to be visible again after a cut.
            for (int i = 0; i <= 10; ++i) EXPECT_TRUE(vx::bloc::blocForm().control(QStringLiteral("Led"), i).visible());
        }
        // Unloads the form, so that the next row goes through a full load.
        vx::bloc::Ferme();
    }
}

TEST_F(FormeFixture, SimulationAndStopDuringIt) {
    ouvre();
    // Starts with the value that would fail the test, so a run that never calls the hook cannot
    // pass unnoticed.
    bool command3Pendant = true;
    QString tempsPendant;
    // Runs in the middle of the simulation. The launch button and the time have to be read here,
    // because the end of the run enables the one and changes the other.
    pilote.pendant = [&] {
        command3Pendant = c("Command3").enabled();
        tempsPendant = c("Label32").caption();
        c("ProgressBar1").setValue(99);   // the run's progress when it ends
        // STOP pressed from inside the run, before the pilot calls the end function: the stop and
        // the normal end then both do their work, which is why "stop" appears twice in the calls
        // below.
        vx::bloc::Command4_Click(1);
    };
    vx::bloc::Command9_Click();
    // The pilot's field starts at -1, so a 1 also proves that the run was reached.
    EXPECT_EQ(pilote.modePendant, 1);
    EXPECT_FALSE(command3Pendant);
    // No question, no dialog, no motors, no heat switched for a simulation.
    EXPECT_EQ(pilote.appels, (QStringList{"decoupe1", "stop", "chauffe0", "affiche", "stop", "supprime"}));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(bloc().etat(), "0");
    EXPECT_TRUE(c("Command3").enabled());
    EXPECT_EQ(vx::g().Mode_Decoupe, 0);
    EXPECT_EQ(vx::g().Flag_Stop.load(), 1);
    EXPECT_TRUE(c("Command6").visible());
    EXPECT_FALSE(c("Text14").visible());
    // "Estimations" comes back with the bar at 0.
    EXPECT_EQ(c("ProgressBar1").value(), 0);
    // The time, from the start to the end, says it is a simulation's.
    EXPECT_EQ(tempsPendant, "Simulation 00:00:00");
    EXPECT_TRUE(c("Label32").caption().startsWith(QStringLiteral("Simulation "))) << c("Label32").caption().toStdString();
}

TEST_F(FormeFixture, PreheatIsKeptUntilTheFormUnloads) {
    ouvre();
    // The first activation proposes 5. A text typed in the pre-cut window goes straight to the
    // form's Prechauffe, which therefore survives an activation of the form; only an unload brings
    // back 5.
    vx::bloc::Warn_Activate();
    EXPECT_EQ(vx::form(QStringLiteral("WARN_DECOUPE"))[QStringLiteral("Text1")].text(), "5");
    vx::form(QStringLiteral("WARN_DECOUPE"))[QStringLiteral("Text1")].setText(QStringLiteral("12"));
    EXPECT_EQ(c("Prechauffe").text(), "12");
    vx::bloc::Form_Activate();
    EXPECT_EQ(c("Prechauffe").text(), "12");
    vx::bloc::IM_QUIT_Click();
    ouvre();
    EXPECT_EQ(c("Prechauffe").text(), "5");
    // The handler returns the key to accept it, or 0 to swallow it. Digits and backspace (8) pass,
    // comma and minus do not, so neither a decimal nor a negative preheat can be typed.
    EXPECT_EQ(vx::bloc::Warn_Text1_KeyPress('7'), '7');
    EXPECT_EQ(vx::bloc::Warn_Text1_KeyPress(8), 8);
    EXPECT_EQ(vx::bloc::Warn_Text1_KeyPress(','), 0);
    EXPECT_EQ(vx::bloc::Warn_Text1_KeyPress('-'), 0);
}

TEST_F(FormeFixture, PreCutDialogShowsSideHeatModeAndClearance) {
    ouvre();
    struct Cas {
        int cote, chauffe, degagement;
        const char* libelle;
        qint64 fond;
        bool sans;
    };
    // Label1(5) depends on the heat alone: it is shown for the clearances 2, 0 and 3 without heat
    // and hidden for the clearance 1 with heat. Label2(1) and Label2(0) are opposites, so exactly
    // one of them is visible in each case.
    for (const Cas k : {Cas{0, 1, 1, "Aile Gauche", 0x008000, false}, Cas{1, 0, 2, "Aile Droite", 0x0000FF, true},
                        Cas{1, 0, 0, "Aile Droite", 0x0000FF, true}, Cas{0, 0, 3, "Aile Gauche", 0x008000, true}}) {
        SCOPED_TRACE(k.degagement);
        bloc().setCote(k.cote);
        c("PB_Chauffe").setValue(k.chauffe);
        c("I_degagement").setListIndex(k.degagement);
        vx::bloc::Warn_Load();
        vx::FormModel& w = vx::form(QStringLiteral("WARN_DECOUPE"));
        EXPECT_EQ(w[QStringLiteral("Label5")].caption(), QString::fromLatin1(k.libelle));
        EXPECT_EQ(w[QStringLiteral("Label5")].extra(QStringLiteral("BackColor")).toLongLong(), k.fond);
        EXPECT_EQ(w[QStringLiteral("Label1(5)")].visible(), k.sans);
        EXPECT_EQ(w[QStringLiteral("Label2(1)")].visible(), k.chauffe == 1);
        EXPECT_EQ(w[QStringLiteral("Label2(0)")].visible(), k.chauffe == 0);
        EXPECT_EQ(main()[QStringLiteral("PB_Chauffe")].value(), k.chauffe);  // the heat button's mirror
    }
}

// The side named by the pre-cut box speaks the chosen language even while
// the block form is only its model, never translated (the wizard's cut).
TEST_F(FormeFixture, PreCutDialogNamesTheSideInTheChosenLanguage) {
    ecrit(QStringLiteral("Lang/ESPAGNOL.LNG"),
          {"[BLOC]", "Option1_Caption_0=Ala Izquierda", "Option1_Caption_1=Ala Derecha", "[WARN_DECOUPE]",
           "Caption=CARACTERÍSTICAS DEL CORTE"});
    ouvre();
    // Changed after the form has opened in French. The side's name therefore cannot come from
    // captions already in the model; it has to be looked up in the file of language 2, written
    // above.
    vx::g().Langue = QStringLiteral("2");
    for (const auto& [cote, libelle] : {std::pair{0, "Ala Izquierda"}, std::pair{1, "Ala Derecha"}}) {
        bloc().setCote(cote);
        vx::bloc::Warn_Load();
        // The label is read only after the activation, which must not put another text over the
        // one set by the load.
        vx::bloc::Warn_Activate();
        EXPECT_EQ(vx::form(QStringLiteral("WARN_DECOUPE"))[QStringLiteral("Label5")].caption(), QString::fromUtf8(libelle));
    }
    // The language is global and would otherwise follow into later tests.
    vx::g().Langue = QStringLiteral("0");
}

// Each part has two digits: 125 s is 2 x 60 + 5, and 3661 s is 3600 + 60 + 1, which carries into
// all three parts.
TEST(Duree, HoursMinutesSeconds) {
    EXPECT_EQ(vx::bloc::Duree(0), "00:00:00");
    EXPECT_EQ(vx::bloc::Duree(125), "00:02:05");
    EXPECT_EQ(vx::bloc::Duree(3661), "01:01:01");
}

// ---- Machine controls ----

TEST_F(FormeFixture, KeyboardJogOnAndOffByF2) {
    ouvre();
    QString focus;
    // No window is there to send focus events, so the hook sends them by hand. The old focus is
    // kept until they have run: that is how it knows that Manuel is being left, and that it is not
    // being entered a second time.
    vx::bloc::crochets().focus = [&](const QString& n) {
        // The focus moves: Manuel's events follow, as in the window.
        if (n == QLatin1String("Manuel") && focus != n) vx::bloc::Manuel_GotFocus();
        else if (n != QLatin1String("Manuel") && focus == QLatin1String("Manuel")) vx::bloc::Manuel_LostFocus();
        focus = n;
        return true;
    };
    vx::FormModel& jauge = vx::form(QStringLiteral("TEST_Avance"));
    // The jog forces Check10 on while it lasts. The user's own setting is noted first, to be
    // compared at the end.
    const bool synchro = main()[QStringLiteral("Check10")].checked();
    vx::bloc::IM_KEY_Click();
    EXPECT_EQ(focus, "Manuel");
    EXPECT_EQ(bloc().etat(), "X");
    EXPECT_EQ(c("Manuel").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kVertManuel);
    EXPECT_EQ(vx::drive::pilotageClavier().mode().texte(), "GD*");
    EXPECT_TRUE(main()[QStringLiteral("Check10")].checked());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(jauge.control(QStringLiteral("Label1"), i).extra(QStringLiteral("BackColor")).toLongLong(), vx::drive::kVert);
    pilote.appels.clear();
    // The same menu entry ends the jog. It does so by moving the focus to Picture3, and leaving
    // Manuel restores the colours, the state and Check10.
    vx::bloc::IM_KEY_Click();
    EXPECT_EQ(focus, "Picture3");
    EXPECT_EQ(c("Manuel").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kFaceBouton);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(jauge.control(QStringLiteral("Label1"), i).extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kFaceBouton);
    // The end of the jog leaves the form idle and draws the wire position.
    EXPECT_EQ(bloc().etat(), "0");
    EXPECT_EQ(pilote.appels, QStringList{"affiche"});
    // "Synchroniser" as the user had it before the keys took over.
    EXPECT_EQ(main()[QStringLiteral("Check10")].checked(), synchro);
}

TEST_F(FormeFixture, GaugeByF12TwiceAndHeatButtonMirror) {
    ouvre();
    int dessus = 0;
    QStringList focus;
    vx::bloc::crochets().jaugePremierPlan = [&] { ++dessus; };
    vx::bloc::crochets().focus = [&](const QString& n) {
        focus << n;
        return true;
    };
    vx::Control& visible = vx::form(QStringLiteral("TEST_Avance"))[QStringLiteral("Visible")];
    visible.setValue(0);
    vx::bloc::IM_Jauge0_Click();
    EXPECT_EQ(visible.value(), 1);
    vx::bloc::IM_Jauge0_Click();
    EXPECT_EQ(visible.value(), 0);
    // Two presses, but one call: the gauge is brought to the front when it is shown, not when it
    // is hidden. The focus returns to the form both times.
    EXPECT_EQ(dessus, 1);
    EXPECT_EQ(focus, (QStringList{"BLOC", "BLOC"}));

    // Setting the value only has to keep the main window's button in step. The click handler below
    // must also reach the setting that the drive reads.
    c("PB_Chauffe").setValue(1);
    EXPECT_EQ(main()[QStringLiteral("PB_Chauffe")].value(), 1);
    c("PB_Chauffe").setValue(0);
    EXPECT_EQ(main()[QStringLiteral("PB_Chauffe")].value(), 0);
    // The user's press asks for the heat, as the main window's button does.
    vx::bloc::PB_Chauffe_Click(true);
    EXPECT_EQ(main()[QStringLiteral("PB_Chauffe")].value(), 1);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 1);
    vx::bloc::PB_Chauffe_Click(false);
    EXPECT_EQ(main()[QStringLiteral("PB_Chauffe")].value(), 0);
    EXPECT_EQ(vx::drive::reglage().PB_Chauffe.load(), 0);
}

TEST_F(FormeFixture, WireToStartHoldsPosThenIdle) {
    ouvre();
    // The main window changes and the form is activated while the wire is moving. Text10, read
    // once the move has ended, still holds 400: the activation was ignored, and the end of the
    // move does not copy the new value either.
    pilote.pendant = [] {
        main("Text17", "350");
        vx::bloc::Form_Activate();  // switching windows during the move
    };
    vx::bloc::PB_Command_Click();
    EXPECT_EQ(pilote.etatPendant, "Pos");
    EXPECT_EQ(box("Text10"), "400");
    EXPECT_EQ(bloc().etat(), "0");
    EXPECT_EQ(pilote.appels, (QStringList{"positionner", "affiche"}));
}

TEST_F(FormeFixture, EstimatesThenActivationAgain) {
    ouvre();
    bool montre = false;
    // Changes the main window while the estimates are open, as that window can. The form has to
    // copy it again once they close, without any other activation.
    vx::bloc::crochets().estimations = [&] {
        montre = true;
        main("Text17", "350");
    };
    vx::bloc::Command6_Click();
    EXPECT_TRUE(montre);
    EXPECT_EQ(box("Text10"), "350");
}

// ---- Layout ----

TEST(Disposition, DesignedSizeMinimumAndEnlargedModes) {
    using vx::bloc::Calcule_Disposition;
    // The default entry is the designed size, and the checks that follow are its reference
    // figures.
    vx::bloc::EntreeDisposition e;
    const auto d = Calcule_Disposition(e);
    EXPECT_NEAR(d.frame3.hauteur, 5295, 0.01);
    EXPECT_NEAR(d.frame3.largeur, 11655, 0.01);
    EXPECT_NEAR(d.picture3.largeur, 5775, 0.01);
    EXPECT_NEAR(d.hautLigneBas, 4920, 0.01);
    EXPECT_NEAR(d.chart.largeur + 0.0, 11655 / 2.1056911, 0.01);
    // The chart is centred in the width that the 3D view leaves free. 11655 - 5775 leaves 5880;
    // the chart takes about 5535, so (5880 - 5535) / 2 = 172.5 is added to 5775 and its left is
    // about 5947.5.
    EXPECT_NEAR(d.chart.gauche, 5775 + ((11655 - 5775) - d.chart.largeur) / 2, 0.01);

    // Smaller than the minimum: back to it, the client area growing as much.
    vx::bloc::EntreeDisposition petit;
    petit.largeur = 9000;
    petit.hauteur = 7000;
    petit.largeurInterne = 8880;
    petit.hauteurInterne = 6000;
    const auto m = Calcule_Disposition(petit);
    EXPECT_EQ(m.largeur, 11655);
    EXPECT_EQ(m.hauteur, 9960);
    EXPECT_NEAR(m.frame3.hauteur, 5295, 0.01);
    EXPECT_NEAR(m.frame3.largeur, 11536.3, 0.1);
    // The window grows by 9960 - 7000 = 2960, which takes the inner height from 6000 to 8960.
    // Below the frame 3665 remain; centring 3975 there gives (3665 - 3975) / 2 = -155, so the tabs
    // start at 5140, a little above 5295.
    EXPECT_NEAR(m.sstab1.haut, 5295 + ((8960 - 5295) - 3975) / 2.0, 0.01);

    vx::bloc::EntreeDisposition deux = e;
    deux.elargir2D = true;
    const auto d2 = Calcule_Disposition(deux);
    // Enlarged in 2D, the chart starts where the 3D view starts and is twice as wide, so it covers
    // the view's place; that is why the view is hidden in this mode.
    EXPECT_EQ(d2.chart.gauche, d2.picture3.gauche);
    EXPECT_NEAR(d2.chart.largeur, 2 * d2.picture3.largeur, 1e-9);
    vx::bloc::EntreeDisposition trois = e;
    trois.elargir3D = true;
    EXPECT_NEAR(Calcule_Disposition(trois).picture3.largeur, 2 * 5775, 0.01);

    // The value is doubled and capped at 255: 127 gives 254, while 128 would give 256 and is held
    // at 255.
    EXPECT_EQ(vx::bloc::Vert_Bande(0), 0);
    EXPECT_EQ(vx::bloc::Vert_Bande(127), 254);
    EXPECT_EQ(vx::bloc::Vert_Bande(128), 255);
    EXPECT_EQ(vx::bloc::Vert_Bande(1024), 255);
}

TEST_F(FormeFixture, EnlargeEntriesAreExclusive) {
    ouvre();
    int dispositions = 0;
    QList<QList<int>> souris;
    vx::bloc::crochets().disposition = [&] { ++dispositions; };
    // Keeps every mouse call passed to the 3D view, so that the check below can tell that exactly
    // one was made after both enlargements have been switched on in turn.
    vx::bloc::crochets().sourisVue3D = [&](int b, int s, int x, int y) { souris << QList<int>{b, s, x, y}; };
    vx::bloc::IM_ENLARGE_2D_Click();
    EXPECT_TRUE(c("IM_ENLARGE_2D").checked());
    EXPECT_FALSE(c("Picture3").visible());
    vx::bloc::IM_ENLARGE_Click();  // turns the 2D arrangement off first
    EXPECT_FALSE(c("IM_ENLARGE_2D").checked());
    EXPECT_TRUE(c("IM_ENLARGE").checked());
    EXPECT_TRUE(c("Picture3").visible());
    EXPECT_EQ(c("IM_ENLARGE").caption(), QString::fromUtf8("&Rétrécir"));
    EXPECT_FALSE(c("Check2").visible());
    EXPECT_EQ(souris, (QList<QList<int>>{{2, 0, 249, 139}}));
    vx::bloc::IM_ENLARGE_2D_Click();  // and the reverse
    EXPECT_FALSE(c("IM_ENLARGE").checked());
    EXPECT_TRUE(c("IM_ENLARGE_2D").checked());
    EXPECT_EQ(c("IM_ENLARGE").caption(), "&Elargir");
    EXPECT_FALSE(c("Check2").visible());  // the top view is the active chart
    // Switches the 2D arrangement off, so that the two clicks below start from the normal layout.
    vx::bloc::IM_ENLARGE_2D_Click();
    // With MSChart3 as the current chart, enlarging and shrinking must bring Check2 back; with the
    // top view it stayed hidden.
    vx::g().Graphique_Courant = QStringLiteral("MSChart3");
    vx::bloc::IM_ENLARGE_Click();
    vx::bloc::IM_ENLARGE_Click();
    EXPECT_TRUE(c("Check2").visible());
    EXPECT_GE(dispositions, 5);
    // The layout holds still while the form loads, and is let go after.
    bool suspendueEnChargement = false;
    // The suspension exists only during the load, so it is read from a hook that Form_Load() calls
    // on its way. The flag starts false: if the hook were not called, the check would fail.
    vx::bloc::crochets().initVue3D = [&] { suspendueEnChargement = vx::bloc::Disposition_Suspendue(); };
    vx::bloc::Form_Load();
    EXPECT_TRUE(suspendueEnChargement);
    EXPECT_FALSE(vx::bloc::Disposition_Suspendue());
}

// ---- The program's pilot on the recording fake ----

// The recording fake on the port and the board with the fake clock, the safe
// state installed, motions run inline and the program's own pilot; with
// `axes`, four axes of known steps and senses. The heat and motor bits are
// those of the configured pins. All of it undone when the test ends, however
// it ends.
struct MachineEnregistreuse {
    // Declared before the machine, which is built with a pointer to it: members are constructed in
    // the order of their declaration and destroyed in the reverse one.
    vx::io::FakeClock clock;
    vx::io::RecordingMachine machine{&clock};
    int chauffe = 0;
    int moteur = 0;

    explicit MachineEnregistreuse(bool axes) {
        vx::io::setClock(&clock);
        vx::io::setPort(&machine);
        vx::io::setBoard(&machine);
        vx::drive::installeEtatSur();
        vx::installeDriveEventsUi();
        // A motion runs to its end inside the call that starts it, so the tests can read the
        // registers on the next line.
        vx::drive::mouvementsEnLigne(true);
        // Takes the place of the recording pilot that FormeFixture::SetUp() installed; in tests
        // using this object, pilote.appels therefore records nothing.
        vx::setPiloteBloc(nullptr);
        vx::Config_Machine& cfg = vx::config();
        if (axes) {
            // The eight step and sense values all differ, so no two axes share a signal.
            const double pas[4] = {3, 5, 7, 9};
            const double sens[4] = {2, 4, 6, 8};
            for (int n = 1; n <= 4; ++n) {
                cfg.axe(n)->Avance = pas[n - 1];
                cfg.axe(n)->Sens = sens[n - 1];
                cfg.axe(n)->mm = 0.5;
            }
            // Comes after the loop, since the axes have to be configured before the tables are
            // built from them.
            vx::drive::Init_Table_Pins();
        }
        chauffe = vx::io::bitEquiv(cfg.Pin_Chauffe);
        moteur = vx::io::bitEquiv(cfg.Pin_Moteur);
    }
    // The globals hold pointers to this object's members, and countStep refers to counters local
    // to a test. All of them are released here, before the members die and, as the object is a
    // local of the test body, before the fixture's TearDown().
    ~MachineEnregistreuse() {
        vx::drive::hooks().countStep = nullptr;
        vx::drive::mouvementsEnLigne(false);
        vx::safety::setSafeStateRoutine(nullptr);
        vx::io::setPort(nullptr);
        vx::io::setBoard(nullptr);
        vx::io::setClock(nullptr);
    }
};


TEST_F(FormeFixture, ARunThatStopsLeavesHeatAndMotorsOffAndTheFormClosable) {
    MachineEnregistreuse m(false);
    vx::io::RecordingMachine& machine = m.machine;
    const int chauffe = m.chauffe;
    const int moteur = m.moteur;

    // The step file cannot be written (its folder is not there), or the
    // build stops on empty outlines after writing it.
    for (const bool dossierAbsent : {true, false}) {
        SCOPED_TRACE(dossierAbsent);
        ouvre();
        ASSERT_TRUE(vx::bloc::Charge());
        machine.writes.clear();
        dialogs.shown.clear();
        // The heat is on before the launch, and this is verified on the register; otherwise
        // finding it off at the end would prove nothing.
        vx::drive::Chauffe_OnOff(1);
        ASSERT_TRUE((machine.reg(2) >> chauffe) & 1);
        vx::bloc::crochets().warnDecoupe = [] { vx::bloc::Warn_Command4_Click(0); };
        if (dossierAbsent) vx::folder::setProgram(tmp.filePath(QStringLiteral("absent")));
        // Marks where the launch begins, so that the writes made by switching the heat on are not
        // searched below.
        const std::size_t avant = machine.writes.size();
        vx::bloc::Command3_Click();
        // Put back at once: the close at the end of the round and the next opening need the real
        // folder with its VORLIX.INI and language file.
        vx::folder::setProgram(tmp.path());

        // A cut that cannot be built never powers the motors.
        bool moteursEnMarche = false;
        for (std::size_t i = avant; i < machine.writes.size(); ++i) {
            const auto& w = machine.writes[i];
            // The motor bit works the other way round from the heat bit: 0 means the motors are
            // powered, 1 means off. Every write to the control register is examined, since a short
            // pulse would not show in the final value.
            if (w.reg == vx::io::RecordingMachine::Reg::Control && !((w.value >> moteur) & 1)) moteursEnMarche = true;
        }
        EXPECT_FALSE(moteursEnMarche);
        EXPECT_FALSE((machine.reg(2) >> chauffe) & 1) << "heat left on";
        EXPECT_TRUE((machine.reg(2) >> moteur) & 1) << "motors left on";
        EXPECT_EQ(machine.reg(0), 0);
        EXPECT_FALSE(dialogs.messages().isEmpty());  // the build said why it stopped
        EXPECT_NE(c("Command4(1)").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kJaune);
        EXPECT_FALSE(QFile::exists(vx::drive::cheminFichierPas(tmp.path())));
        EXPECT_FALSE(QFile::exists(vx::drive::cheminFichierRun(tmp.path())));
        EXPECT_TRUE(c("Command9").enabled());
        // Shows that nothing is left that would refuse a close, and unloads the form for the next
        // round.
        EXPECT_TRUE(vx::bloc::Ferme());
    }

}

TEST_F(FormeFixture, WireToStartEndsWithHeatAndMotorsOffWhetherItEndsOrIsStopped) {
    MachineEnregistreuse m(true);
    vx::io::RecordingMachine& machine = m.machine;
    const int chauffe = m.chauffe;
    const int moteur = m.moteur;
    ouvre();
    for (const bool arrete : {false, true}) {
        SCOPED_TRACE(arrete);
        int pas = 0;
        // Called for each step sent. In the second round the stop flag goes up during the third
        // step, and the count must stay at 3: no step may follow a stop. The first round has to go
        // past 3, or it would prove nothing about the second.
        vx::drive::hooks().countStep = [&pas, arrete](const QString&) {
            if (++pas == 3 && arrete) vx::g().Flag_Stop = 1;
        };
        vx::drive::Chauffe_OnOff(1);
        ASSERT_TRUE((machine.reg(2) >> chauffe) & 1);
        vx::bloc::PB_Command_Click();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
        if (arrete) EXPECT_EQ(pas, 3);
        else EXPECT_GT(pas, 3);
        EXPECT_FALSE((machine.reg(2) >> chauffe) & 1) << "heat left on";
        EXPECT_TRUE((machine.reg(2) >> moteur) & 1) << "motors left on";
        EXPECT_EQ(bloc().etat(), "0");
    }
}

// A real cut launched from the form runs the step file through the cut
// executor on the machine, with the form's environment; whichever way it
// ends (its end, STOP, an error in the run) the heat and the motors are off
// and both step files are gone.
TEST_F(FormeFixture, ARealCutRunsThroughTheExecutorAndEveryWayOutIsSafe) {
    MachineEnregistreuse m(true);
    vx::io::RecordingMachine& machine = m.machine;
    const int chauffe = m.chauffe;
    const int moteur = m.moteur;
    // Both outlines: a small closed diamond, in millimetres.
    auto contour = [](double corde, double e) {
        // Five rows make four corners, the last row repeating the first to close the outline; the
        // table counts rows and columns from 1. contour(200, 15) gives (200, 0), (100, 15), (0,
        // 0), (100, -15), (200, 0), which is 200 long and 30 thick like the fixture's root;
        // contour(100, 10) matches its tip, 100 by 20.
        vx::PointTable t(5, 2);
        const double pts[5][2] = {{corde, 0}, {corde / 2, e}, {0, 0}, {corde / 2, -e}, {corde, 0}};
        for (int r = 0; r < 5; ++r) {
            t.setNumber(r + 1, 1, pts[r][0]);
            t.setNumber(r + 1, 2, pts[r][1]);
        }
        return t;
    };
    vx::rootChart().setChartData(contour(200, 15));
    vx::tipChart().setChartData(contour(100, 10));

    enum class Fin { Normale, Stop, Erreur };
    for (const Fin fin : {Fin::Normale, Fin::Stop, Fin::Erreur}) {
        SCOPED_TRACE(int(fin));
        // The form is closed only after the loop, so from the second round on this only activates
        // it again. It also lowers the stop flag and resets the state that the previous ending
        // left.
        ouvre();
        ASSERT_TRUE(vx::bloc::Charge());
        ASSERT_EQ(bloc().etat(), "0");
        if (fin == Fin::Erreur) c("Text29").setText(QStringLiteral("abc"));  // a start height that is no number
        dialogs.shown.clear();
        vx::drive::Chauffe_OnOff(1);
        ASSERT_TRUE((machine.reg(2) >> chauffe) & 1);
        machine.writes.clear();
        vx::bloc::crochets().warnDecoupe = [] {
            // A preheat of 0, so that the run has no heating time to wait through.
            vx::form(QStringLiteral("WARN_DECOUPE"))[QStringLiteral("Text1")].setText(QStringLiteral("0"));
            vx::bloc::Warn_Command4_Click(0);
        };
        int pasEnvoyes = 0;
        bool chaudPendant = false;
        // STOP pressed in the middle of the lines.
        vx::drive::hooks().countStep = [&, fin](const QString&) {
            // Looks at the heat while steps are going out. It is off again by the end of the run,
            // so this is the only moment when it can be seen on.
            if ((machine.reg(2) >> chauffe) & 1) chaudPendant = true;
            if (++pasEnvoyes == 40 && fin == Fin::Stop) vx::bloc::Command4_Click(1);
        };
        vx::bloc::Command3_Click();

        if (fin == Fin::Erreur) {
            EXPECT_FALSE(dialogs.messages().isEmpty());  // the run said why it stopped
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
            // The normal round needs 40 steps too: a shorter cut would be over before the STOP of
            // the other round is pressed.
            EXPECT_GE(pasEnvoyes, 40) << "the step file was not run on the machine";
            EXPECT_TRUE(chaudPendant);
        }
        if (fin == Fin::Normale) {
            EXPECT_EQ(bloc().etat(), "");  // the executor's normal end
        }
        if (fin == Fin::Stop) {
            // A stopped cut comes back to the idle "0", whereas the normal end leaves an empty
            // state; code that tests for idle has to know both.
            EXPECT_EQ(bloc().etat(), "0");
        }
        EXPECT_FALSE((machine.reg(2) >> chauffe) & 1) << "heat left on";
        EXPECT_TRUE((machine.reg(2) >> moteur) & 1) << "motors left on";
        EXPECT_EQ(c("PB_Chauffe").value(), 0);
        EXPECT_FALSE(QFile::exists(vx::drive::cheminFichierPas(tmp.path())));
        EXPECT_FALSE(QFile::exists(vx::drive::cheminFichierRun(tmp.path())));
        EXPECT_TRUE(c("Command9").enabled());
        EXPECT_TRUE(c("Command6").visible());
        EXPECT_NE(c("Command4(1)").extra(QStringLiteral("BackColor")).toLongLong(), vx::bloc::kJaune);
    }
    EXPECT_TRUE(vx::bloc::Ferme());

}

// ---- GO's skins, with the main window's rules answering ----

class Peaux : public FormeFixture {
public:
    // The base comes first because it sets the skins Text22 and Text28 to 0. The real values are
    // typed afterwards, with the main window's controller already installed.
    void SetUp() override {
        FormeFixture::SetUp();
        ctl = &vx::mainwin::install();
        for (const auto& [n, t] : {std::pair{"Text2", "100"}, {"Text3", "80"}, {"Text1", "12"}, {"Text4", "9"},
                                   {"Text17", "400"}, {"Text22", "1"}, {"Text28", "0,5"}, {"Text5(1)", "tip.dat"}})
            main(n, t);
        // The cut features shown (their drawing is not part of this test).
        main().filling = true;
        main()[QStringLiteral("Togglebutton3")].setChecked(true);
        main().filling = false;
        // The form without a window: opening it runs its load and activation.
        vx::forms::registerForm(QStringLiteral("BLOC"), [](QWidget*) -> QWidget* {
            vx::bloc::Form_Load();
            vx::bloc::Form_Activate();
            return nullptr;
        });
        // Ties the form's close to the controller, as the grown sizes belong to the main window
        // and only the controller can take them back.
        vx::bloc::crochets().retirePeaux = [this] { ctl->Retire_Peaux(); };
    }
    void TearDown() override {
        // The registry is global; the entry made above would otherwise serve later tests that open
        // BLOC.
        vx::forms::clearRegistry();
        FormeFixture::TearDown();
    }
    QStringList champs() {
        return {main()[QStringLiteral("Text2")].text(), main()[QStringLiteral("Text1")].text(),
                main()[QStringLiteral("Text3")].text(), main()[QStringLiteral("Text4")].text()};
    }
    vx::mainwin::MainController* ctl = nullptr;
};

TEST_F(Peaux, GrownOnceAndTakenOffOnceWhateverTheWayInAndOut) {
    const QStringList avant = champs();
    ASSERT_EQ(avant, (QStringList{"100", "12", "80", "9"}));
    EXPECT_TRUE(ctl->Command4_Click());
    EXPECT_TRUE(vx::bloc::Charge());
    // Each skin counts twice, once per face: the root skin of 1 takes 100 and 12 to 102 and 14,
    // and the tip skin of 0.5 takes 80 and 9 to 81 and 10.
    EXPECT_EQ(champs(), (QStringList{"102", "14", "81", "10"}));
    // "Représentation du Bloc" while the form is open adds nothing more.
    ctl->IM_BLOC_Click();
    EXPECT_EQ(champs(), (QStringList{"102", "14", "81", "10"}));
    // A close refused changes nothing; the quit takes the growth off.
    c("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kJaune);
    vx::bloc::IM_QUIT_Click();
    EXPECT_EQ(champs(), (QStringList{"102", "14", "81", "10"}));
    c("Command4(1)").setExtra(QStringLiteral("BackColor"), vx::bloc::kFaceBouton);
    vx::bloc::IM_QUIT_Click();
    EXPECT_EQ(champs(), avant);
    // A second close takes nothing more off.
    EXPECT_TRUE(vx::bloc::Ferme());
    // Called directly with nothing grown: it must leave the sizes alone rather than subtract the
    // skins again.
    ctl->Retire_Peaux();
    EXPECT_EQ(champs(), avant);
    // The block view grows the same, and a failed opening check takes it off.
    vx::config().Machine_Hauteur = 10;
    // The entry returns true even though the height check then refuses the form, so the result
    // does not tell whether the form is open; Charge() does.
    EXPECT_TRUE(ctl->IM_BLOC_Click());
    EXPECT_FALSE(vx::bloc::Charge());
    EXPECT_EQ(champs(), avant);
    // A form opened without GO (the wizard) takes nothing off at its close.
    vx::config().Machine_Hauteur = 300;
    // ouvre() goes round the controller, so no skin was added. The close still calls the hook, and
    // the sizes must not shrink below the typed ones.
    ouvre();
    vx::bloc::IM_QUIT_Click();
    EXPECT_EQ(champs(), avant);
}
