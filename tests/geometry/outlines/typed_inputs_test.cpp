// The cut features and the derived values called on their inputs directly,
// without the main window's fields: the field readings, the pipeline's
// gates and report, the mortise's depth of 0, the derived thickness.
#include "geometry/extents.h"
#include "geometry/lespar_mortise.h"
#include "geometry/pipeline.h"
#include "outlines_fixture.h"

using vx::geometry::CutFeatureReport;
using vx::geometry::FieldNumber;
using vx::geometry::WingCutInputs;

namespace {

// Seventeen points, leading edge in row 9, largest Y 0.06 and smallest -0.04. The tests below rely
// on these: 17 rows after a rebuild, reference 9 - 2 = 7, and a height of 0.1 for the derived
// thickness.
vx::PointTable profile() {
    return OutlinesTest::table({{1, 0},       {0.8, 0.04},    {0.6, 0.05},    {0.4, 0.058},  {0.2, 0.06},   {0.1, 0.05},
                                {0.05, 0.03},  {0.02, 0.02},   {0, 0},         {0.02, -0.015}, {0.05, -0.02}, {0.1, -0.03},
                                {0.2, -0.04},  {0.4, -0.035},  {0.6, -0.03},   {0.8, -0.02},  {1, 0}});
}

// A wing with every feature off: chords 100, thicknesses 20, no skin, no washout.
WingCutInputs plainWing() {
    WingCutInputs in;
    in.cutsShown = true;
    for (vx::geometry::SideFields* s : {&in.root, &in.tip}) {
        s->chord = FieldNumber::of(100);
        s->thickness = FieldNumber::of(20);
        s->skin = FieldNumber::of(0);
    }
    // Both names need the .DAT extension, in either case, or the pipeline asks for the cuts to be
    // unticked and rebuilds nothing.
    in.root.name = QStringLiteral("ROOT.DAT");
    in.tip.name = QStringLiteral("tip.dat");
    in.washout = FieldNumber::of(0);
    in.aileronDepth = FieldNumber::of(0);
    in.slotPosition = FieldNumber::of(0);
    return in;
}

} // namespace

class TypedInputsTest : public OutlinesTest {
protected:
    void SetUp() override {
        OutlinesTest::SetUp();
        // Rebuilds start from these two tables and not from what a chart holds, so a test may load
        // another outline into a chart and still expect this profile back.
        vx::geometry::Data_Emplanture() = profile();
        vx::geometry::Data_Saumon() = profile();
        vx::rootChart().setChartData(profile());
        vx::tipChart().setChartData(profile());
    }
};

// Reading a text does not throw; the failure waits until number() or orZero() asks for the value.
// In these cases the two differ only for empty or blank text, where number() throws and orZero()
// gives 0. The decimal sign is the comma, so 1.5 fails in both.
TEST_F(TypedInputsTest, FieldReadingsFailWhereTheTextWouldHave) {
    struct Case {
        const char* text;
        bool number;     // number() gives `value`
        bool orZero;     // orZero() gives `value` (0 for an empty text)
        double value;
    };
    const Case cases[] = {
        {"12,5", true, true, 12.5}, {" -3 ", true, true, -3},  {"1E-3", true, true, 0.001},
        {"", false, true, 0},       {"  ", false, true, 0},    {"1.5", false, false, 0},
        {"abc", false, false, 0},   {"7x", false, false, 0},   {",", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldNumber f = FieldNumber::read(QString::fromLatin1(c.text));
        EXPECT_EQ(f.isNumber(), c.number);
        if (c.number) EXPECT_DOUBLE_EQ(f.number(), c.value);
        else EXPECT_THROW(f.number(), vx::VxError);
        if (c.orZero) EXPECT_DOUBLE_EQ(f.orZero(), c.value);
        else EXPECT_THROW(f.orZero(), vx::VxError);
    }
    // EXPECT_THROW checks just the type, so the error number needs a catch.
    try {
        FieldNumber::invalid().number();
        FAIL() << "no error";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

// The name gate comes before the shown flag: an empty name asks for the untick even with the cuts
// hidden, whereas ROOT.DAT with hidden cuts stops without one. Only the first case passes both
// gates.
TEST_F(TypedInputsTest, PipelineGatesAndReport) {
    struct Case {
        const char* rootName;
        bool cutsShown;
        bool untick;
        bool rebuilt;
    };
    const Case cases[] = {
        {"ROOT.DAT", true, false, true},
        {"ROOT.DAT", false, false, false},
        {"ROOT.FUS", true, true, false},
        {"", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rootName) + (c.cutsShown ? " shown" : " hidden"));
        // Three rows mark an untouched chart; a rebuild replaces them by the 17-row profile.
        vx::rootChart().setChartData(table({{1, 0}, {0, 0}, {1, 0}}));
        WingCutInputs in = plainWing();
        in.root.name = QString::fromLatin1(c.rootName);
        in.cutsShown = c.cutsShown;
        CutFeatureReport r;
        vx::geometry::Applique_Decoupes(vx::rootChart(), in, r);
        EXPECT_EQ(r.untickCuts, c.untick);
        EXPECT_EQ(r.restoredMeasured, c.rebuilt);
        EXPECT_EQ(r.bothMeasured, c.rebuilt);
        EXPECT_EQ(vx::rootChart().rowCount(), c.rebuilt ? 17 : 3);
        if (c.rebuilt) {
            EXPECT_TRUE(r.restoredRoot);
            EXPECT_EQ(r.restored.maxY, QStringLiteral("0,0600000"));
            EXPECT_EQ(r.restored.minY, QStringLiteral("-0,0400000"));
            EXPECT_EQ(r.restored.ref, QStringLiteral("7"));
            // The tip was not rebuilt, yet its extents are reported, since the closing measure
            // takes both charts.
            EXPECT_EQ(r.tipExtents.maxX, QStringLiteral("1,0000000"));
        }
    }
}

TEST_F(TypedInputsTest, AFailingFeatureLeavesTheFirstMeasureInTheReport) {
    // The root's skin is not a number: the skin step fails after the profile
    // was put back and measured, before both charts are measured again.
    WingCutInputs in = plainWing();
    in.root.skin = FieldNumber::read(u"x");
    CutFeatureReport r;
    // The report is filled through a reference, so what was written before the throw still reaches
    // the caller.
    EXPECT_THROW(vx::geometry::Applique_Decoupes(vx::rootChart(), in, r), vx::VxError);
    EXPECT_TRUE(r.restoredMeasured);
    EXPECT_FALSE(r.bothMeasured);
    EXPECT_EQ(r.restored.maxX, QStringLiteral("1,0000000"));
}

// The run with depth 1 gives the outline to match. Each later run restores the profile first, so
// cuts do not add up and whole tables can be compared.
TEST_F(TypedInputsTest, MortiseCutsADepthOfZeroAsOne) {
    WingCutInputs in = plainWing();
    in.leadingEdgeSpar = true;
    in.leadingEdgeKind = int(vx::geometry::LeadingEdgeKind::Mortise);
    in.sparHeight = FieldNumber::of(3);

    in.sparDepth = FieldNumber::of(1);
    CutFeatureReport one;
    vx::geometry::Applique_Decoupes(vx::rootChart(), in, one);
    const vx::PointTable withOne = vx::rootChart().chartData();

    for (const char* depth : {"", "0"}) {
        SCOPED_TRACE(depth);
        in.sparDepth = FieldNumber::read(QString::fromLatin1(depth));
        int calls = 0;
        CutFeatureReport r;
        vx::geometry::Applique_Decoupes(vx::rootChart(), in, r, [&] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(vx::rootChart().chartData(), withOne);
        EXPECT_TRUE(r.angleBarSet);
        EXPECT_TRUE(r.angleBarVisible);   // both skins 0
    }
    // A skin on the tip hides the bar, also for the root chart.
    in.sparDepth = FieldNumber::of(1);
    // The root's own skin is still 0, so the tip's 0.5 alone decides.
    in.tip.skin = FieldNumber::of(0.5);
    CutFeatureReport r;
    vx::geometry::Applique_Decoupes(vx::rootChart(), in, r);
    EXPECT_TRUE(r.angleBarSet);
    EXPECT_FALSE(r.angleBarVisible);
}

// Either side's skin is enough. At height 3 a skin of 1.5, half the height, already warns, while
// 1.4 does not. Hidden cuts or another leading-edge kind keep it quiet even with skins of 2 on
// both sides.
TEST_F(TypedInputsTest, MortiseAgainstSkinOnInputs) {
    struct Case {
        double rootSkin, tipSkin, height;
        bool shown, mortise, warns;
    };
    const Case cases[] = {
        {1.5, 0, 3, true, true, true},  {0, 1.5, 3, true, true, true},   {1.4, 0, 3, true, true, false},
        {2, 2, 3, false, true, false},  {2, 2, 3, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rootSkin << " / " << c.tipSkin << " shown " << c.shown);
        WingCutInputs in = plainWing();
        in.cutsShown = c.shown;
        in.leadingEdgeSpar = true;
        // 1 is the mortise and 2 the circular kind, in the order of Combo3's items in the fixture.
        in.leadingEdgeKind = c.mortise ? 1 : 2;
        in.root.skin = FieldNumber::of(c.rootSkin);
        in.tip.skin = FieldNumber::of(c.tipSkin);
        in.sparHeight = FieldNumber::of(c.height);
        EXPECT_EQ(vx::geometry::Verif_Peau_Mortaise(in), c.warns);
    }
}

// Thickness is chord times profile height over width: 135 x 0.1 / 1 = 13.5, which the root rounds
// to 14 and the tip to 13. 1200 x 0.1 = 120 is above 100, so the result is 10 with the lock set.
TEST_F(TypedInputsTest, DerivedThicknessFromBoxesOrTheProfileAsLoaded) {
    struct Case {
        bool root;
        const char* name;   // ".DAT" takes the profile as loaded (height 0.1)
        double chord;
        double height;      // of the boxes, X from 0 to 1
        const char* text;
        bool lock;
    };
    const Case cases[] = {
        {true, "", 125, 0.1, "12", false},         // 12.5 to the even 12
        {true, "", 135, 0.1, "14", false},         // 13.5 to the even 14
        {false, "", 135, 0.1, "13", false},        // the tip rounds down
        {true, "", 1200, 0.1, "10", true},         // above 100: 10, locked
        {true, "ROOT.DAT", 135, 0.5, "14", false}, // the boxes are not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vx::geometry::ThicknessInputs in;
        in.root = c.root;
        in.name = QString::fromLatin1(c.name);
        in.chord = FieldNumber::of(c.chord);
        in.minX = FieldNumber::of(0);
        in.maxX = FieldNumber::of(1);
        // The height is split around 0, so maxY - minY gives it back. In the ROOT.DAT case the
        // boxes would yield 135 x 0.5 = 67.5; getting 14 shows that the loaded profile was used.
        in.minY = FieldNumber::of(-c.height / 2);
        in.maxY = FieldNumber::of(c.height / 2);
        const vx::geometry::DerivedThickness d = vx::geometry::deriveThickness(in);
        EXPECT_EQ(d.text, QString::fromLatin1(c.text));
        EXPECT_EQ(d.lock, c.lock);
    }
    vx::geometry::ThicknessInputs bad;
    bad.chord = FieldNumber::of(100);
    // With no name set the boxes are read, and one that is no number throws instead of counting as
    // 0.
    bad.maxX = FieldNumber::read(u"?");
    EXPECT_THROW(vx::geometry::deriveThickness(bad), vx::VxError);
}
