// The live cut display over the block form's displays held in memory: the
// wire in the view in front, the status rule (">>" texts stick), the reached
// profile points, the elapsed time, the lamps; and the refresh that draws
// from what the motion publishes.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "core/jauge.h"
#include "drive/affichagedecoupe.h"
#include "drive/drivestate.h"
#include "drive/executeur.h"

#include <gtest/gtest.h>

namespace {

namespace d = vx::drive;

class AffichageTest : public ::testing::Test {
protected:
    void SetUp() override {
        vue.ajouteGraphique(d::VueGraphique::Dessus, 3, 10);
        vue.ajouteGraphique(d::VueGraphique::Face, 3, 12);
        vue.ajouteGraphique(d::VueGraphique::Profils, 40, 12);
        // Profile row 37: root (10, 2), tip (8, 1.5).
        vue.setCellule(d::VueGraphique::Profils, 37, 1, 10);
        vue.setCellule(d::VueGraphique::Profils, 37, 2, 2);
        vue.setCellule(d::VueGraphique::Profils, 37, 5, 8);
        vue.setCellule(d::VueGraphique::Profils, 37, 6, 1.5);
        e.tag = QStringLiteral("0");
        e.devant = d::VueGraphique::Face;
        e.positions = {QStringLiteral("12,3456"), QStringLiteral("20"), QStringLiteral("5,5"), QStringLiteral("6")};
        e.machineLargeur = 800;
        e.ligne = QStringLiteral("3-1;4*0:X1A !37");
        e.debut = QTime(10, 0, 0);
        e.maintenant = QTime(11, 2, 3);
    }
    std::optional<double> cell(const char* g, int r, int c) const {
        const QLatin1String nom(g);
        const d::VueGraphique v = nom == QLatin1String("MSChart1")   ? d::VueGraphique::Dessus
                                  : nom == QLatin1String("MSChart2") ? d::VueGraphique::Face
                                                                     : d::VueGraphique::Profils;
        return vue.cellule(v, r, c, nullptr);
    }
    // What the block form gives the refresh: its Tag, the view in front (the
    // top view), the start of the cut.
    static d::SourceAffichage publie() {
        return {vx::form(QStringLiteral("BLOC")).value(QStringLiteral("Tag")).toString(), d::VueGraphique::Dessus,
                vx::g().Debut_Decoupe};
    }
    d::VueBlocMemoire vue;
    d::EtatAffichage e;
};

TEST_F(AffichageTest, TheWireTheStatusTheReachedPointAndTheTime) {
    d::Affiche_Progression_Decoupe(vue, e);
    // Front view in front: columns 11 and 12 of rows 1 to 3.
    EXPECT_EQ(cell("MSChart2", 1, 11), 0.0);
    EXPECT_EQ(cell("MSChart2", 1, 12), 5.5);
    EXPECT_EQ(cell("MSChart2", 2, 11), 800.0);
    EXPECT_EQ(cell("MSChart2", 2, 12), 6.0);
    EXPECT_EQ(cell("MSChart2", 3, 12), 5.5);
    EXPECT_FALSE(cell("MSChart1", 1, 10));
    EXPECT_EQ(vue.texteStatut, QStringLiteral("Pt. en cours : 37"));
    EXPECT_TRUE(vue.statutVisible);
    EXPECT_EQ(cell("MSChart3", 37, 7), 10.0);
    EXPECT_DOUBLE_EQ(*cell("MSChart3", 37, 8), 2.01);
    EXPECT_EQ(cell("MSChart3", 37, 9), 8.0);
    EXPECT_DOUBLE_EQ(*cell("MSChart3", 37, 10), 1.51);
    EXPECT_EQ(vue.duree, QStringLiteral("01:02:03"));

    // Top view in front: X1 12,3456 reads as 12.3456.
    e.devant = d::VueGraphique::Dessus;
    d::Affiche_Progression_Decoupe(vue, e);
    EXPECT_EQ(cell("MSChart1", 1, 10), 12.3456);
    EXPECT_EQ(cell("MSChart1", 2, 10), 20.0);
    EXPECT_EQ(cell("MSChart1", 2, 9), 800.0);

    // A tip point without its Y: column 10 is left as it was.
    vue.setCellule(d::VueGraphique::Profils, 38, 1, 4);
    vue.setCellule(d::VueGraphique::Profils, 38, 10, 99);
    e.ligne = QStringLiteral("1-1;4*0:X1A !38");
    d::Affiche_Progression_Decoupe(vue, e);
    EXPECT_EQ(cell("MSChart3", 38, 10), 99.0);
    EXPECT_EQ(cell("MSChart3", 38, 7), 4.0);

    // A comment that is no row number, a row the chart lacks: skipped.
    e.ligne = QStringLiteral("1-1;4*0:X1A !x");
    d::Affiche_Progression_Decoupe(vue, e);
    EXPECT_EQ(vue.texteStatut, QStringLiteral("Pt. en cours : x"));
    e.ligne = QStringLiteral("1-1;4*0:X1A !99");
    d::Affiche_Progression_Decoupe(vue, e);
    EXPECT_EQ(vue.texteStatut, QStringLiteral("Pt. en cours : 99"));
}

// The time runs in every phase of the run, the moves before the first run
// line included, and a simulation's time says it is one.
TEST_F(AffichageTest, TheTimeRunsInEveryPhaseAndSaysASimulation) {
    struct Cas {
        const char* ligne;  // empty: pre-heat or positioning, no line run yet
        bool simulation;
        const char* duree;
    };
    const Cas cas[] = {
        {"", false, "00:00:30"},
        {"", true, "Simulation 00:00:30"},
        {"3-1;4*0:X1A !37", true, "Simulation 00:00:30"},
        {"10-0;4*10:X2R;99 !retour Saumon ", true, "Simulation 00:00:30"},
    };
    e.maintenant = QTime(10, 0, 30);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        vue.duree.clear();
        e.ligne = QString::fromUtf8(c.ligne);
        e.simulation = c.simulation;
        d::Affiche_Progression_Decoupe(vue, e);
        EXPECT_EQ(vue.duree, QString::fromUtf8(c.duree));
    }
}

TEST_F(AffichageTest, NothingIsDrawnUnlessTheStateIsZero) {
    for (const char* tag : {"Pos", "", "X", "1"}) {
        e.tag = QString::fromLatin1(tag);
        d::Affiche_Progression_Decoupe(vue, e);
    }
    EXPECT_FALSE(cell("MSChart2", 1, 12));
    EXPECT_EQ(vue.ecrituresStatut, 0);
    EXPECT_TRUE(vue.duree.isEmpty());
    // A real cut, assisted or free: only its time runs.
    e.debut = QTime(10, 0, 0);
    e.maintenant = QTime(10, 1, 14);
    for (const char* tag : {"assist", "free"}) {
        vue.duree.clear();
        e.tag = QString::fromLatin1(tag);
        d::Affiche_Progression_Decoupe(vue, e);
        EXPECT_EQ(vue.duree, QStringLiteral("00:01:14")) << tag;
    }
    EXPECT_FALSE(cell("MSChart2", 1, 12));
    EXPECT_EQ(vue.ecrituresStatut, 0);
}

TEST_F(AffichageTest, FixedMoveTextsStickUntilAnotherWriterReplacesThem) {
    struct Cas {
        const char* ligne;
        const char* statut;
    };
    const Cas cas[] = {
        {"10-1;4*10:X2A;99 !rattrappage Saumon ", ">> rattrappage Saumon "},
        {"10-1;4*10:X1AX2A;99 !avance_synchro vers extérieur ", ">> avance_synchro vers extérieur "},
        {"10-0;4*10:X1RX2R;99 !retour_synchro vers intérieur ", ">> retour_synchro vers intérieur "},
        {"10-0;4*10:X2R;99 !retour Saumon ", ">> retour Saumon "},
        {"10-16;32*10:Y1DY2D;99 !degagement vert descend", "Pt. en cours : degagement vert descend"},
        {"4-1;4*0:X1A !12", "Pt. en cours : 12"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        vue.texteStatut = QStringLiteral("Pt. en cours : 1");
        e.ligne = QString::fromUtf8(c.ligne);
        d::Affiche_Progression_Decoupe(vue, e);
        EXPECT_EQ(vue.texteStatut, QString::fromUtf8(c.statut));
    }
    // Once a ">>" text shows, the status and the marks stay; the time runs on.
    vue.texteStatut = QStringLiteral(">> Retour Bdf");
    const int ecritures = vue.ecrituresStatut;
    e.ligne = QStringLiteral("3-1;4*0:X1A !37");
    e.maintenant = QTime(10, 0, 9);
    d::Affiche_Progression_Decoupe(vue, e);
    EXPECT_EQ(vue.texteStatut, QStringLiteral(">> Retour Bdf"));
    EXPECT_EQ(vue.ecrituresStatut, ecritures);
    EXPECT_FALSE(cell("MSChart3", 37, 7));
    EXPECT_EQ(vue.duree, QStringLiteral("00:00:09"));
    // Without a status line (the wizard's missing) the rest still runs.
    vue.aStatut = false;
    d::Affiche_Progression_Decoupe(vue, e);
    EXPECT_EQ(cell("MSChart3", 37, 7), 10.0);
}

TEST_F(AffichageTest, LampsShowTheBitsOfTheValue) {
    struct Cas {
        int valeur;
        std::array<bool, 11> avant;
        std::array<bool, 11> apres;
    };
    const std::array<bool, 11> tous{true, true, true, true, true, true, true, true, true, true, true};
    const std::array<bool, 11> aucun{};
    const Cas cas[] = {
        {5, aucun, {true, false, true}},
        {5, tous, {true, false, true, true, true, true, true, true, true, true, true}},
        {0, tous, {false, true, true, true, true, true, true, true, true, true, true}},
        {0, aucun, aucun},
        {255, aucun, {true, true, true, true, true, true, true, true}},
        {256, tous, {false, false, false, false, false, false, false, false, true, true, true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeur);
        vue.leds = c.avant;
        d::Affiche_Bits_Port(vue, c.valeur);
        EXPECT_EQ(vue.leds, c.apres);
    }
    // Motors off: lamps 1 to 10 on, lamp 0 as it was.
    vue.leds = aucun;
    d::Affiche_Bits_Port(vue, 0);
    d::Affiche_Leds(vue);
    EXPECT_FALSE(vue.led(0));
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(vue.led(k));
}

TEST_F(AffichageTest, TheRefreshDrawsWhatTheMotionPublished) {
    vx::resetForms();
    vx::jauge().reinitialise();
    vx::config().Machine_Largeur = 600;
    auto& g = vx::g();
    g.Bloc_Ouvert = true;
    vx::form(QStringLiteral("BLOC")).setValue(QStringLiteral("Tag"), QStringLiteral("0"));
    vx::jauge().ecrit(0, QStringLiteral("1,5"));
    d::decoupePubliee().setLigne(QStringLiteral("2-1;4*0:X1A !37"));
    d::display().outputBits = 5;

    d::AffichageDecoupe affichage;
    affichage.rafraichir(vue, publie());
    EXPECT_EQ(cell("MSChart1", 1, 10), 1.5);
    EXPECT_EQ(cell("MSChart1", 2, 9), 600.0);
    EXPECT_EQ(vue.texteStatut, QStringLiteral("Pt. en cours : 37"));
    EXPECT_TRUE(vue.led(0));
    EXPECT_FALSE(vue.led(1));
    EXPECT_TRUE(vue.led(2));
    EXPECT_FALSE(vue.led(5));

    // The motors switched off since the last refresh light lamps 1 to 10.
    d::display().outputBits = 0;
    d::display().moteursCoupes.fetch_add(1);
    affichage.rafraichir(vue, publie());
    EXPECT_FALSE(vue.led(0));
    EXPECT_TRUE(vue.led(5));

    // A real cut keeps its kind in the Tag: nothing drawn but the lamps.
    vx::form(QStringLiteral("BLOC")).setValue(QStringLiteral("Tag"), QStringLiteral("assist"));
    vx::jauge().ecrit(0, QStringLiteral("7"));
    d::display().outputBits = 1;
    affichage.rafraichir(vue, publie());
    EXPECT_EQ(cell("MSChart1", 1, 10), 1.5);
    EXPECT_TRUE(vue.led(0));

    g.Bloc_Ouvert = false;
    d::display().outputBits = 0;
    d::decoupePubliee().efface();
    vx::jauge().reinitialise();
    vx::resetForms();
}

} // namespace
