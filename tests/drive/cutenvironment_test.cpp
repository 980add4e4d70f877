// The block form's environment of the moves: values taken when it is made,
// writes reaching the block form; a run's status and progress reaching the
// block form or, while the wizard is in use, the wizard.
#include "core/formmodel.h"
#include "core/globals.h"
#include "app/formcutenvironment.h"
#include "ui/common/driveevents_ui.h"

#include <gtest/gtest.h>

namespace {

using vx::form;

class CutEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        vx::resetForms();
        vx::g().CDS_Actif = false;
        auto& bloc = form(QStringLiteral("BLOC"));
        bloc[QStringLiteral("Text19")].setText(QStringLiteral("300"));
        bloc[QStringLiteral("Text29")].setText(QStringLiteral("12,5"));
        bloc.control(QStringLiteral("Option1"), 0).setValue(1);
        bloc[QStringLiteral("I_degagement")].setListIndex(2);
        bloc.setValue(QStringLiteral("Tag"), QStringLiteral("assist"));
    }
    void TearDown() override {
        vx::g().CDS_Actif = false;
        vx::resetForms();
    }
};

TEST_F(CutEnvironmentTest, TakesTheBlockFormsValuesWhenMade) {
    vx::FormCutEnvironment env;
    // A later change of the form does not reach a motion already started.
    form(QStringLiteral("BLOC"))[QStringLiteral("Text19")].setText(QStringLiteral("1"));
    const vx::drive::BlockPlacement& p = env.placement();
    EXPECT_EQ(p.trailingEdgeRoot.text(), QStringLiteral("300"));
    EXPECT_EQ(p.bottomRoot.text(), QStringLiteral("12,5"));
    EXPECT_EQ(p.trailingEdgeTip.text(), QString());
    EXPECT_TRUE(env.aileGauche());
    EXPECT_EQ(env.degagement(), 2);
    EXPECT_EQ(env.tag(), QStringLiteral("assist"));
}

// Each step reads its box its own way: the leading number ("12,5" gives 12),
// or the whole text, whose failure names the box as the form names it.
TEST_F(CutEnvironmentTest, BoxesReadAsTheStepsReadThem) {
    auto& bloc = form(QStringLiteral("BLOC"));
    bloc[QStringLiteral("Text30")].setText(QStringLiteral("7,5 mm"));
    bloc[QStringLiteral("Text10")].setText(QStringLiteral("  "));
    vx::FormCutEnvironment env;
    const vx::drive::BlockPlacement& p = env.placement();
    EXPECT_EQ(p.bottomRoot.leading(), 12);
    EXPECT_EQ(p.bottomRoot.number(), 12.5);
    EXPECT_EQ(p.bottomTip.leading(), 7);
    EXPECT_FALSE(p.bottomTip.whole());
    EXPECT_TRUE(p.panelWidth.blank());
    EXPECT_EQ(p.preheat.name(), QStringLiteral("Prechauffe"));
    EXPECT_EQ(p.preheat.text(), QString());   // a box the form does not hold
    try {
        (void)p.bottomTip.number();
        ADD_FAILURE() << "no error";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), vx::err::TypeMismatch);
        EXPECT_EQ(e.text(), QStringLiteral("Type mismatch : la case Text30 du bloc (« 7,5 mm ») n'est pas un nombre."));
    }
}

// What a run shows: the Tag and the heat controls reach the block form; the
// status line and progress reach the block form, or the wizard while it is
// in use.
TEST_F(CutEnvironmentTest, WritesGoToTheBlockFormOrTheWizard) {
    vx::DriveEventsUi ui;
    auto& bloc = form(QStringLiteral("BLOC"));
    bloc[QStringLiteral("HScroll9")].setRange(0, 250);
    {
        vx::FormCutEnvironment env;
        ui.blockTagShown(QStringLiteral(""));
        ui.blockHeatSliderShown(77);
        ui.blockHeatButtonShown(0);
        ui.statusShown(QStringLiteral(">> Rattrapage Flèche"));
        ui.progressRange(6);
        ui.progressShown(5);
        ui.progressPhase(QStringLiteral("Simulation : Découpe"));
        EXPECT_EQ(env.tag(), QStringLiteral("assist"));   // as the run found it
    }
    EXPECT_EQ(bloc.value(QStringLiteral("Tag")).toString(), QString());
    EXPECT_EQ(bloc[QStringLiteral("HScroll9")].value(), 77);
    EXPECT_EQ(bloc[QStringLiteral("PB_Chauffe")].value(), 0);
    EXPECT_EQ(bloc[QStringLiteral("Text14")].text(), QStringLiteral(">> Rattrapage Flèche"));
    EXPECT_EQ(bloc[QStringLiteral("ProgressBar1")].maximum(), 6);
    EXPECT_EQ(bloc[QStringLiteral("ProgressBar1")].value(), 5);
    EXPECT_EQ(bloc[QStringLiteral("ProgressBar1")].caption(), QStringLiteral("Simulation : Découpe"));

    vx::g().CDS_Actif = true;
    ui.statusShown(QStringLiteral(">> Retour Bdf"));
    ui.progressShown(3);
    EXPECT_EQ(form(QStringLiteral("F_CDS"))[QStringLiteral("Text14")].text(), QStringLiteral(">> Retour Bdf"));
    EXPECT_EQ(form(QStringLiteral("F_CDS"))[QStringLiteral("ProgressBar1")].value(), 3);
    EXPECT_EQ(bloc[QStringLiteral("Text14")].text(), QStringLiteral(">> Rattrapage Flèche"));
    EXPECT_EQ(bloc[QStringLiteral("ProgressBar1")].value(), 5);
}

} // namespace
