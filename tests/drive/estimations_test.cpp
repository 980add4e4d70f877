// The cut estimates over typed inputs (the block form's and the main window's fields): the
// durations at the run's own step period, the suggestion of a known
// material, "+" and "-", "Valider ces Données", the material "libre", and
// the run mode put back whatever happens.
#include "core/config.h"
#include "core/globals.h"
#include "drive/drivestate.h"
#include "drive/estimations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

namespace d = vx::drive;

// Chauffe 30 % at 2 mm/s to 61 % at 8 mm/s; radiation 0,5 mm at a chord of
// 100 mm to 1,5 mm at 300 mm.
const QString kMateriau = QStringLiteral("Polystyrène") + QString(50, u' ') +
                          QStringLiteral(";30;2;61;8;20;100;300;0,5;1,5;");

class EstimationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& c = vx::config();
        c = vx::Config_Machine{};
        c.X1.mm = 0.0125;
        c.Y1.mm = 0.0125;
        c.V_Max = 6;
        vx::g().Mode_USB = 0;
        vx::g().Mode_Decoupe = 0;
        in.materiau = kMateriau;
        in.vitesse = 5;
        in.chauffeMaximum = 250;
        in.chauffe = QStringLiteral("40");
        in.cordeEmplanture = QStringLiteral("250");
        in.cordeSaumon = QStringLiteral("200");
        in.peauEmplanture = QStringLiteral("0,8");
        in.peauSaumon = QStringLiteral("0,7");
        in.vitesseDecoupe = 5;
    }
    void TearDown() override { vx::g().Mode_USB = 0; }
    d::EstimationInputs in;
    d::Estimations::Calcul total(std::int64_t n) {
        return [this, n](const std::function<void(double)>& p) -> std::optional<d::EstimationRun> {
            modeDansCalcul = vx::g().Mode_Decoupe;
            p(50);
            return d::EstimationRun{n, n, 0, {}};
        };
    }
    int modeDansCalcul = -1;
};

TEST(EstimationsDuree, MinutesAndSecondsRoundedDown) {
    struct Cas {
        double t;
        const char* texte;
    };
    const Cas cas[] = {{30, "00:30"}, {3000, "50:00"}, {7500, "125:00"}, {59.99, "00:59"}, {0, "00:00"}, {61.5, "01:01"}};
    for (const Cas& c : cas) EXPECT_EQ(d::texteDuree(c.t), QString::fromLatin1(c.texte)) << c.t;
}

TEST(MaterialLaw, FieldsInTheCommaNotationOrNothing) {
    struct Cas {
        const char* liste;
        std::optional<double> vMin, cordeMax, rayonnementMax;
        const char* rayonnementMaxTexte;
    };
    const Cas cas[] = {
        {"Dur ;30;2;61;8;20;100;300;0,5;1,5;", 2, 300, 1.5, "1,5"},
        {"libre", std::nullopt, std::nullopt, std::nullopt, ""},
        // A point is no decimal separator here, and a unit makes no number.
        {"M;30;2.5;61;8;20;100;300 mm;0,5;1.5", std::nullopt, std::nullopt, std::nullopt, "1.5"},
        {"M;30;;61;8;20;100;300;0,5", std::nullopt, 300, std::nullopt, ""},
    };
    for (const Cas& c : cas) {
        const d::MaterialLaw m = d::MaterialLaw::depuisListe(QString::fromUtf8(c.liste));
        EXPECT_EQ(m.vMin, c.vMin) << c.liste;
        EXPECT_EQ(m.cordeMax, c.cordeMax) << c.liste;
        EXPECT_EQ(m.rayonnementMax, c.rayonnementMax) << c.liste;
        EXPECT_EQ(m.rayonnementMaxTexte, QString::fromUtf8(c.rayonnementMaxTexte)) << c.liste;
    }
}

TEST_F(EstimationsTest, LoadCalcAndTheSuggestionOfAKnownMaterial) {
    d::Estimations e(total(12000));
    e.Form_Load(in);
    EXPECT_EQ(e.texte(11), kMateriau.trimmed());
    EXPECT_EQ(e.texte(1), QStringLiteral("0,8"));
    EXPECT_EQ(e.texte(3), QStringLiteral("5"));
    EXPECT_EQ(e.texte(4), QStringLiteral("40"));
    EXPECT_EQ(e.texte(12), QStringLiteral("250"));
    EXPECT_EQ(e.texte(13), QStringLiteral("200"));
    EXPECT_FALSE(e.valideActif());

    int plusHaut = 0;
    e.etatChange = [&] { plusHaut = std::max(plusHaut, e.barreValeur()); };
    e.Command2_Click();
    EXPECT_EQ(plusHaut, 50);
    EXPECT_EQ(modeDansCalcul, 99);
    EXPECT_EQ(vx::g().Mode_Decoupe, 0);
    EXPECT_EQ(e.texte(10), QStringLiteral("12000"));
    // 12000 steps of 1000 x 0,0125 / (5 x 750) s: 40 s.
    EXPECT_EQ(e.texte(0), QStringLiteral("00:40"));
    EXPECT_EQ(e.texte(9), QStringLiteral("00:40"));
    EXPECT_EQ(e.texte(8), QStringLiteral("45,50"));
    // Tip skin at the tip chord 200, root skin at the root chord 250.
    EXPECT_EQ(e.texte(6), QStringLiteral("1"));
    EXPECT_EQ(e.texte(5), QStringLiteral("1,25"));
    EXPECT_TRUE(e.valideActif());
    EXPECT_FALSE(e.barreVisible());
    // The bar went to 50 % during the build and is back at 0 after it.
    EXPECT_EQ(e.barreValeur(), 0);

    // "+" up to V_Max, "-" down to 1; each recomputes the suggestion.
    e.Command3_Click(0);
    EXPECT_EQ(e.texte(7), QStringLiteral("6"));
    EXPECT_EQ(e.texte(9), QStringLiteral("00:33"));
    e.Command3_Click(0);
    EXPECT_EQ(e.texte(7), QStringLiteral("6"));
    for (int k = 0; k < 7; ++k) e.Command3_Click(1);
    EXPECT_EQ(e.texte(7), QStringLiteral("1"));
    e.Command3_Click(0);
    e.Command3_Click(0);
    e.Command3_Click(0);
    e.Command3_Click(0);
    EXPECT_EQ(e.texte(7), QStringLiteral("5"));
    EXPECT_EQ(e.texte(8), QStringLiteral("45,50"));

    // "Valider": sliders half to even (45,5 % of 250 is 113,75: 114), skins, "découpes".
    const d::EstimationChoice choix = e.Command1_Click();
    EXPECT_EQ(choix.vitesse, 5);
    EXPECT_EQ(choix.chauffe, 114);
    EXPECT_EQ(choix.peauEmplanture, QStringLiteral("1,25"));
    EXPECT_EQ(choix.peauSaumon, QStringLiteral("1"));
}

TEST_F(EstimationsTest, DurationsAreTheWholeRunsAtTheStepPeriodOfThePortOrTheBoard) {
    // On the board a step lasts 1000 x 0,0125 / (5 x 600) s while the gauge
    // is shown (12000 steps, 50 s), 1000 x 0,0125 / (5 x 1000) s otherwise (30 s).
    vx::g().Mode_USB = -1;
    for (const auto& [jauge, texte] : {std::pair{true, "00:50"}, std::pair{false, "00:30"}}) {
        d::inputs().gaugeVisible = jauge;
        d::Estimations e(total(12000));
        e.Form_Load(in);
        e.Command2_Click();
        EXPECT_EQ(e.texte(0), QString::fromLatin1(texte));
    }
    d::inputs().gaugeVisible = false;
    vx::g().Mode_USB = 0;
    // The run's own steps (the moves to the wing and back included: 23200)
    // and its pre-heat, at the main window's feed and at the suggested one
    // alike: 23200 x 1000 x 0,0125 / (5 x 750) + 5 = 82,3 s. The offsets of
    // the block form add nothing of their own.
    in.decalageX = 50;
    in.decalageY = 20;
    d::Estimations e([](const std::function<void(double)>&) -> std::optional<d::EstimationRun> {
        return d::EstimationRun{12000, 23200, 5, {}};
    });
    e.Form_Load(in);
    e.Command2_Click();
    EXPECT_EQ(e.texte(10), QStringLiteral("12000"));
    EXPECT_EQ(e.texte(0), QStringLiteral("01:22"));
    EXPECT_EQ(e.texte(9), QStringLiteral("01:22"));
    EXPECT_NEAR(e.secondesRun(), 23200 * 12.5 / 3750 + 5, 1e-9);
}

TEST_F(EstimationsTest, TheMaterialLibreKeepsTheHeatAndSkinBoxes) {
    in.materiau = QStringLiteral("libre");
    d::Estimations e(total(12000));
    e.Form_Load(in);
    e.Command2_Click();
    EXPECT_EQ(e.texte(0), QStringLiteral("00:40"));
    EXPECT_EQ(e.texte(8), QStringLiteral("40"));
    EXPECT_EQ(e.texte(6), QStringLiteral("0"));
    EXPECT_EQ(e.texte(5), QString());

    // Equal speeds: the heat box keeps its text, the tip skin too.
    in.materiau = QStringLiteral("M;30;4;60;4;20;100;300;0,5;1,5;");
    d::Estimations f(total(12000));
    f.Form_Load(in);
    f.Command2_Click();
    EXPECT_EQ(f.texte(8), QStringLiteral("40"));
    EXPECT_EQ(f.texte(6), QStringLiteral("0"));
    EXPECT_EQ(f.texte(5), QStringLiteral("1,25"));
}

TEST_F(EstimationsTest, TheRunModeIsPutBackWhateverHappens) {
    d::Estimations e([](const std::function<void(double)>&) -> std::optional<d::EstimationRun> {
        throw std::runtime_error("disque plein");
    });
    e.Form_Load(in);
    EXPECT_THROW(e.Command2_Click(), std::runtime_error);
    EXPECT_EQ(vx::g().Mode_Decoupe, 0);
    // A build that stops: nothing computed, "Valider" stays disabled.
    d::Estimations f([](const std::function<void(double)>&) -> std::optional<d::EstimationRun> { return std::nullopt; });
    f.Form_Load(in);
    f.Command2_Click();
    EXPECT_EQ(vx::g().Mode_Decoupe, 0);
    EXPECT_EQ(f.texte(10), QStringLiteral("0"));
    EXPECT_FALSE(f.valideActif());
}

} // namespace
