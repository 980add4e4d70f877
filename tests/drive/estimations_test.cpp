// The cut estimates over the block form's and the main window's models: the
// durations at the run's own step period, the suggestion of a known
// material, "+" and "-", "Valider ces Données", the material "libre", and
// the run mode put back whatever happens.
#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "drive/estimations.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

namespace d = vx::drive;
using vx::form;

// Chauffe 30 % at 2 mm/s to 61 % at 8 mm/s; radiation 0,5 mm at a chord of
// 100 mm to 1,5 mm at 300 mm.
const QString kMateriau = QStringLiteral("Polystyrène") + QString(50, u' ') +
                          QStringLiteral(";30;2;61;8;20;100;300;0,5;1,5;");

class EstimationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        auto& c = vx::config();
        c = vx::Config_Machine{};
        c.X1.mm = 0.0125;
        c.Y1.mm = 0.0125;
        c.V_Max = 6;
        vx::g().Mode_USB = 0;
        vx::g().Mode_Decoupe = 0;
        auto& bloc = form(QStringLiteral("BLOC"));
        bloc[QStringLiteral("Combo3")].setText(kMateriau);
        bloc[QStringLiteral("HScroll8")].setRange(1, 10);
        bloc[QStringLiteral("HScroll8")].setValue(5);
        bloc[QStringLiteral("HScroll9")].setRange(1, 250);
        bloc[QStringLiteral("HScroll9")].setValue(100);
        bloc[QStringLiteral("Indice")].setCaption(QStringLiteral("40"));
        bloc[QStringLiteral("Text8")].setText(QStringLiteral("0"));
        bloc[QStringLiteral("Text18")].setText(QStringLiteral("0"));
        auto& m = form(QStringLiteral("Main"));
        m[QStringLiteral("Text2")].setText(QStringLiteral("250"));
        m[QStringLiteral("Text3")].setText(QStringLiteral("200"));
        m[QStringLiteral("Text22")].setText(QStringLiteral("0,8"));
        m[QStringLiteral("Text28")].setText(QStringLiteral("0,7"));
        m[QStringLiteral("HScroll1")].setValue(5);
    }
    void TearDown() override {
        vx::g().Mode_USB = 0;
        vx::resetForms();
    }
    d::Estimations::Calcul total(std::int64_t n) {
        return [this, n](const std::function<void(double)>& p) -> std::optional<std::int64_t> {
            modeDansCalcul = vx::g().Mode_Decoupe;
            p(50);
            return n;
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

TEST_F(EstimationsTest, LoadCalcAndTheSuggestionOfAKnownMaterial) {
    d::Estimations e(total(12000));
    e.Form_Load();
    EXPECT_EQ(e.texte(11), kMateriau.trimmed());
    EXPECT_EQ(e.texte(1), QStringLiteral("0,8"));
    EXPECT_EQ(e.texte(3), QStringLiteral("5"));
    EXPECT_EQ(e.texte(4), QStringLiteral("40"));
    EXPECT_EQ(e.texte(12), QStringLiteral("250"));
    EXPECT_EQ(e.texte(13), QStringLiteral("200"));
    EXPECT_FALSE(e.form()[QStringLiteral("Command1")].enabled());

    e.Command2_Click();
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
    EXPECT_TRUE(e.form()[QStringLiteral("Command1")].enabled());
    EXPECT_FALSE(e.form()[QStringLiteral("ProgressBar1")].visible());
    // The bar went to 50 % during the build and is back at 0 after it.
    EXPECT_EQ(e.form()[QStringLiteral("ProgressBar1")].value(), 0);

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
    EXPECT_TRUE(e.Command1_Click());
    auto& bloc = form(QStringLiteral("BLOC"));
    auto& m = form(QStringLiteral("Main"));
    EXPECT_EQ(bloc[QStringLiteral("HScroll8")].value(), 5);
    EXPECT_EQ(bloc[QStringLiteral("HScroll9")].value(), 114);
    EXPECT_EQ(m[QStringLiteral("Text22")].text(), QStringLiteral("1,25"));
    EXPECT_EQ(m[QStringLiteral("Text28")].text(), QStringLiteral("1"));
    EXPECT_TRUE(m[QStringLiteral("Togglebutton3")].checked());
}

TEST_F(EstimationsTest, DurationsUseTheStepPeriodOfThePortOrTheBoardAndTheApproach) {
    // On the board a step lasts 1000 x 0,0125 / (5 x 600) s: 12000 steps, 50 s.
    vx::g().Mode_USB = -1;
    {
        d::Estimations e(total(12000));
        e.Form_Load();
        e.Command2_Click();
        EXPECT_EQ(e.texte(0), QStringLiteral("00:50"));
    }
    vx::g().Mode_USB = 0;
    // Offsets 50 and 20 add 8000 and 3200 steps to the suggestion only:
    // 23200 steps, 77,3 s.
    form(QStringLiteral("BLOC"))[QStringLiteral("Text8")].setText(QStringLiteral("50"));
    form(QStringLiteral("BLOC"))[QStringLiteral("Text18")].setText(QStringLiteral("20"));
    d::Estimations e(total(12000));
    e.Form_Load();
    e.Command2_Click();
    EXPECT_EQ(e.texte(0), QStringLiteral("00:40"));
    EXPECT_EQ(e.texte(9), QStringLiteral("01:17"));
}

TEST_F(EstimationsTest, TheMaterialLibreKeepsTheHeatAndSkinBoxes) {
    form(QStringLiteral("BLOC"))[QStringLiteral("Combo3")].setText(QStringLiteral("libre"));
    d::Estimations e(total(12000));
    e.Form_Load();
    e.Command2_Click();
    EXPECT_EQ(e.texte(0), QStringLiteral("00:40"));
    EXPECT_EQ(e.texte(8), QStringLiteral("40"));
    EXPECT_EQ(e.texte(6), QStringLiteral("0"));
    EXPECT_EQ(e.texte(5), QString());

    // Equal speeds: the heat box keeps its text, the tip skin too.
    form(QStringLiteral("BLOC"))[QStringLiteral("Combo3")].setText(QStringLiteral("M;30;4;60;4;20;100;300;0,5;1,5;"));
    d::Estimations f(total(12000));
    f.Form_Load();
    f.Command2_Click();
    EXPECT_EQ(f.texte(8), QStringLiteral("40"));
    EXPECT_EQ(f.texte(6), QStringLiteral("0"));
    EXPECT_EQ(f.texte(5), QStringLiteral("1,25"));
}

TEST_F(EstimationsTest, TheRunModeIsPutBackWhateverHappens) {
    d::Estimations e([](const std::function<void(double)>&) -> std::optional<std::int64_t> {
        throw std::runtime_error("disque plein");
    });
    e.Form_Load();
    EXPECT_THROW(e.Command2_Click(), std::runtime_error);
    EXPECT_EQ(vx::g().Mode_Decoupe, 0);
    // A build that stops: nothing computed, "Valider" stays disabled.
    d::Estimations f([](const std::function<void(double)>&) -> std::optional<std::int64_t> { return std::nullopt; });
    f.Form_Load();
    f.Command2_Click();
    EXPECT_EQ(vx::g().Mode_Decoupe, 0);
    EXPECT_EQ(f.texte(10), QStringLiteral("0"));
    EXPECT_FALSE(f.form()[QStringLiteral("Command1")].enabled());
}

} // namespace
