// The cut-feature pipeline: restore from the profiles as loaded, the fixed
// order of the features, the kept zoom, the extents, and rebuilds that give
// the same outline again.
#include "geometry/pipeline.h"
#include "app/wingfields.h"
#include "outlines_fixture.h"

using vx::Applique_Decoupes;
using vx::geometry::Extent;
using vx::extentBox;

namespace {

vx::PointTable rootProfile() {
    return OutlinesTest::table({{1, 0}, {0.6, 0.05}, {0.2, 0.06}, {0, 0}, {0.2, -0.04}, {0.6, -0.03}, {1, 0}});
}
vx::PointTable tipProfile() {
    return OutlinesTest::table({{1, 0}, {0.5, 0.05}, {0.1, 0.03}, {0, 0}, {0.1, -0.02}, {0.5, -0.03}, {1, 0}});
}

} // namespace

class PipelineTest : public OutlinesTest {
protected:
    void SetUp() override {
        OutlinesTest::SetUp();
        vx::geometry::Data_Emplanture() = rootProfile();
        vx::geometry::Data_Saumon() = tipProfile();
        vx::rootChart().setChartData(rootProfile());
        vx::tipChart().setChartData(tipProfile());
        vx::FormModel& f = vx::form(QStringLiteral("Main"));
        f.control(QStringLiteral("Text5"), 0).setText(QStringLiteral("ROOT.DAT"));
        f.control(QStringLiteral("Text5"), 1).setText(QStringLiteral("TIP.DAT"));
        // Every feature off; the extent boxes as the main window starts ("0").
        set("Text22", "0");
        set("Text28", "0");
        set("Text15", "0");
        set("Text2", "100");
        set("Text3", "100");
        set("Text1", "20");
        set("Text4", "20");
        main("Togglebutton3").setValue(1);
    }
    static QString box(Extent e, bool root) { return extentBox(e, root).text(); }
};

TEST_F(PipelineTest, OnlyProfilesFromPointFilesGetCutFeatures) {
    set("Text22", "1");
    for (const char* name : {"ROOT.FUS", "", "ROOT.TXT"}) {
        SCOPED_TRACE(name);
        main("Togglebutton3").setValue(1);
        vx::form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).setText(QString::fromLatin1(name));
        Applique_Decoupes(vx::rootChart());
        EXPECT_EQ(main("Togglebutton3").value(), 0);
        EXPECT_EQ(vx::rootChart().chartData(), rootProfile());
    }
    // The extension is found without regard to case.
    main("Togglebutton3").setValue(1);
    vx::form(QStringLiteral("Main")).control(QStringLiteral("Text5"), 0).setText(QStringLiteral("root.dat"));
    Applique_Decoupes(vx::rootChart());
    EXPECT_EQ(main("Togglebutton3").value(), 1);
    EXPECT_EQ(vx::rootChart().columnCount(), 4);
}

TEST_F(PipelineTest, WithTheCutFeaturesHiddenNothingChanges) {
    set("Text22", "1");
    main("Togglebutton3").setValue(0);
    const vx::PointTable other = table({{1, 0}, {0, 0.1}, {0, 0}, {1, 0}});
    vx::rootChart().setChartData(other);
    vx::rootChart().setPlotRight(7150);
    Applique_Decoupes(vx::rootChart());
    EXPECT_EQ(vx::rootChart().chartData(), other);
    EXPECT_DOUBLE_EQ(vx::rootChart().plotRight(), 7150);
    EXPECT_EQ(box(Extent::MaxY, true), QStringLiteral("0"));
}

TEST_F(PipelineTest, RebuildStartsFromTheProfileAsLoadedAndMeasuresBothCharts) {
    // The root chart holds another outline (a resampling, an earlier rebuild).
    vx::rootChart().setChartData(table({{2, 0}, {0, 0.5}, {0, 0}, {2, 0}}));
    Applique_Decoupes(vx::rootChart());
    EXPECT_EQ(vx::rootChart().chartData(), rootProfile());
    // Both charts are measured at the end.
    EXPECT_EQ(box(Extent::MaxY, true), QStringLiteral("0,0600000"));
    EXPECT_EQ(box(Extent::MinY, true), QStringLiteral("-0,0400000"));
    EXPECT_EQ(box(Extent::Ref, true), QStringLiteral("2"));
    EXPECT_EQ(box(Extent::MaxY, false), QStringLiteral("0,0500000"));
    EXPECT_EQ(box(Extent::MinY, false), QStringLiteral("-0,0300000"));
    EXPECT_EQ(box(Extent::MaxX, false), QStringLiteral("1,0000000"));
}

TEST_F(PipelineTest, SkinOnTheSideWhoseOwnSkinIsAboveZero) {
    set("Text22", "0,5");
    set("Text28", "0");
    Applique_Decoupes(vx::tipChart());
    Applique_Decoupes(vx::rootChart());
    EXPECT_EQ(vx::tipChart().chartData(), tipProfile());
    ASSERT_EQ(vx::rootChart().columnCount(), 4);
    // d = -(0.5 x 0.06 / 20) = -0.0015, from the restored profile's largest Y.
    // Row 4, the sharp leading edge: a = (-0.2, -0.06), b = (0.2, -0.04),
    // c = -0.0376 / 0.0425883, q = -0.02 / 0.0425883: the mitre reaches
    // (-0.0061915, -0.0002914).
    expectPoints(vx::rootChart(), 1, {{-0.0061915, -0.0002914}}, 4);
    expectPoints(vx::rootChart(), 3, {{0, 0}}, 4);
}

TEST_F(PipelineTest, VerticalCutComesBeforeTheSkin) {
    main("Check4").setValue(1);
    main("Combo3").setListIndex(0);
    set("Text24", "20");   // d = 1 / (100 / 20) = 0.2
    set("Text28", "1");
    Applique_Decoupes(vx::tipChart());
    // The skin keeps the cut profile in columns 3-4.
    ASSERT_EQ(vx::tipChart().rowCount(), 6);
    ASSERT_EQ(vx::tipChart().columnCount(), 4);
    expectPoints(vx::tipChart(), 3, {{1, 0}, {0.5, 0.05}, {0.2, 0.03}, {0.2, -0.02}, {0.5, -0.03}, {1, 0}});

    // Another leading-edge kind, or the spar box unticked: no vertical cut
    // (the other two kinds cut nothing with a spar height of 0).
    set("Text23", "0");
    for (int kind : {1, 2}) {
        main("Combo3").setListIndex(kind);
        Applique_Decoupes(vx::tipChart());
        EXPECT_EQ(vx::tipChart().rowCount(), 7) << kind;
    }
    main("Combo3").setListIndex(0);
    main("Check4").setValue(0);
    Applique_Decoupes(vx::tipChart());
    EXPECT_EQ(vx::tipChart().rowCount(), 7);
}

TEST_F(PipelineTest, WashoutTurnsTheTipOnlyAfterTheNotch) {
    set("Text15", "3");
    main("Option1").setValue(1);
    main("Combo4").setListIndex(2);
    set("Text14", "30");
    set("Text11", "5");
    Applique_Decoupes(vx::rootChart());
    EXPECT_EQ(vx::rootChart().rowCount(), 14);
    expectPoints(vx::rootChart(), 1, {{1, 0}}, 1);   // the root is not turned

    Applique_Decoupes(vx::tipChart());
    ASSERT_EQ(vx::tipChart().rowCount(), 14);
    // Tip: cx = 0.3, w = 2.5 x 0.05 / 20 = 0.00625; the hole turns with the
    // section: its top (0.3, cy + w) with cy = -0.03 + 0.08 / 2 = 0.01 turns
    // by 3 degrees to (0.3 cos 3 - 0.01625 sin 3, 0.3 sin 3 + 0.01625 cos 3).
    expectPoints(vx::tipChart(), 1, {{0.9986295, 0.0523360}}, 1);
    expectPoints(vx::tipChart(), 1, {{0.2987384, 0.0319285}}, 4);
}

TEST_F(PipelineTest, PlotRectanglesAreKept) {
    set("Text22", "1");
    vx::rootChart().setPlotRight(9750);   // 150 %
    vx::rootChart().setPlotLeft(50);
    vx::tipChart().setPlotRight(5850);
    Applique_Decoupes(vx::rootChart());
    EXPECT_DOUBLE_EQ(vx::rootChart().plotRight(), 9750);
    EXPECT_DOUBLE_EQ(vx::rootChart().plotLeft(), 50);
    EXPECT_DOUBLE_EQ(vx::tipChart().plotRight(), 5850);
}

TEST_F(PipelineTest, RepeatedRebuildsGiveTheSameOutline) {
    // Vertical cut, skin, notch and washout together: every one of them
    // changes the extents and the leading-edge row of the outline, which the
    // next rebuild must not pick up.
    main("Check4").setValue(1);
    main("Combo3").setListIndex(0);
    set("Text24", "5");
    set("Text22", "1");
    set("Text28", "1,5");
    set("Text15", "2");
    main("Option1").setValue(1);
    set("Text14", "40");
    for (int shape : {0, 1, 2}) {
        SCOPED_TRACE(shape);
        main("Combo4").setListIndex(shape);
        Applique_Decoupes(vx::tipChart());
        Applique_Decoupes(vx::rootChart());
        const vx::PointTable root1 = vx::rootChart().chartData(), tip1 = vx::tipChart().chartData();
        ASSERT_GT(root1.rowCount(), 7);
        ASSERT_GT(tip1.rowCount(), 7);
        for (int again = 0; again < 2; ++again) {
            Applique_Decoupes(vx::tipChart());
            Applique_Decoupes(vx::rootChart());
            EXPECT_EQ(vx::rootChart().chartData(), root1);
            EXPECT_EQ(vx::tipChart().chartData(), tip1);
        }
    }
}

TEST_F(PipelineTest, FeaturesSeeTheRestoredProfileWhateverTheBoxesHeld) {
    set("Text22", "1");
    // The boxes as a load leaves them: the profile as loaded.
    vx::Calcul_Extremes();
    Applique_Decoupes(vx::rootChart());
    const vx::PointTable fresh = vx::rootChart().chartData();
    // Boxes left by something else (as the main window starts: "0").
    for (Extent e : {Extent::MinY, Extent::MaxY, Extent::MinX, Extent::MaxX, Extent::Ref}) extentBox(e, true).setText(QStringLiteral("0"));
    Applique_Decoupes(vx::rootChart());
    EXPECT_EQ(vx::rootChart().chartData(), fresh);
}

TEST_F(PipelineTest, FailuresGoToTheCaller) {
    set("Text22", "abc");
    EXPECT_THROW(Applique_Decoupes(vx::rootChart()), vx::VxError);
    set("Text22", "0");
    set("Text15", "");
    EXPECT_THROW(Applique_Decoupes(vx::tipChart()), vx::VxError);
}

TEST_F(PipelineTest, ExtentBoxesRewrittenDuringARunDoNotReachItsFeatures) {
    // A rebuild nested in a field change ends by measuring both charts into
    // the extent boxes while the outer run is still going on. Here every new
    // grid of the tip has its boxes overwritten with other extents.
    set("Text28", "1");
    set("Text15", "2");
    main("Option1").setValue(1);
    set("Text14", "40");
    Applique_Decoupes(vx::tipChart());
    const vx::PointTable expected = vx::tipChart().chartData();

    bool overwrite = true;
    QObject::connect(&vx::tipChart(), &vx::ProfileChart::dataChanged, [&] {
        if (!overwrite) return;
        extentBox(Extent::MaxY, false).setText(QStringLiteral("0,5"));
        extentBox(Extent::MinY, false).setText(QStringLiteral("-0,5"));
        extentBox(Extent::MaxX, false).setText(QStringLiteral("2"));
        extentBox(Extent::Ref, false).setText(QStringLiteral("1"));
    });
    Applique_Decoupes(vx::tipChart());
    overwrite = false;
    EXPECT_EQ(vx::tipChart().chartData(), expected);
}
