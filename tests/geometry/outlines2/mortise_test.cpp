// Leading-edge mortise and the mortise-against-skin check on small hand-made
// profiles; every expected value was worked out by hand from the rules.
#include "geometry/lespar_mortise.h"
#include "app/wingfields.h"
#include "outlines2_fixture.h"
#include "core/globals.h"
#include "platform/progfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using vx::geometry::Longeron_BA_Mortaise;
using vx::Verif_Peau_Mortaise;

namespace {

// A thick nose: leading edge in row 8, reference row R = 6; height 0.1.
const Points kThick = {{1, 0},         {0.5, 0.06},   {0.04, 0.035}, {0.02, 0.03}, {0.01, 0.022}, {0.004, 0.014},
                       {0.001, 0.006}, {0, 0},        {0.002, -0.01}, {0.05, -0.03}, {0.5, -0.04}, {1, 0}};

// Chord 100, thickness 10, section height 0.1, height 5 mm, depth 3 mm:
// h = 0.1 / (10 / 5) = 0.05, d = 1 / (100 / 3) = 0.03.
const Points kThickCut = {{1, 0},       {0.5, 0.06},  {0.04, 0.035}, {0, 0.025},    {0.03, 0.025}, {0.03, 0},
                          {0.03, -0.025}, {0, -0.025}, {0.03, -0.025}, {0.05, -0.03}, {0.5, -0.04}, {1, 0}};

} // namespace

class MortiseTest : public Outlines2Test {
protected:
    void SetUp() override {
        Outlines2Test::SetUp();
        set("Text2", "100");
        set("Text3", "100");
        set("Text1", "10");
        set("Text4", "10");
        set("Text23", "5");
        set("Text24", "3");
    }
    static void run(vx::ProfileChart& ch, const char* ref = "6") {
        mortise(ch, 1.0, 0.1, (ch.isRoot() ? QStringLiteral("100") : main("Text3").text()), QString::fromLatin1(ref));
    }
};

TEST_F(MortiseTest, SlotInAThickNose) {
    // Rows R - 2 ... R + 2 become (0, 0.025), (0.03, 0.025), (0.03, 0),
    // (0.03, -0.025), (0, -0.025). Row 3 (0.04) lies behind the depth, so
    // the upper clean-up moves nothing; row 9 (X 0.002 < 0.03, Y -0.01 above
    // the bottom edge) moves onto the inner bottom corner; row 10 stops it.
    // No break-out: the section is thicker than the slot there.
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table(kThick));
    main("VScroll2").setVisible(false);
    run(ch);
    ASSERT_EQ(ch.rowCount(), 12);
    EXPECT_EQ(ch.columnCount(), 2);
    expectPoints(ch, 1, kThickCut);
    // Both skins are 0: the angle bar is shown.
    EXPECT_TRUE(main("VScroll2").visible());
}

TEST_F(MortiseTest, TiltTurnsTheInnerEndAboutTheMouth) {
    // Angle 10: both inner corners move to X = 0.03 x cos 10 = 0.0295442 and
    // rise by 0.05 x sin 10 = 0.0086824; row R takes the top corner's point.
    // Angle -10 lowers them by as much.
    struct Case {
        int angle;
        double topY, bottomY;
    };
    for (const Case& c : {Case{10, 0.0336824, -0.0163176}, Case{-10, 0.0163176, -0.0336824}}) {
        SCOPED_TRACE(c.angle);
        vx::ProfileChart& ch = vx::rootChart();
        ch.setChartData(table(kThick));
        main("VScroll2").setValue(c.angle);
        run(ch);
        Points expected = kThickCut;
        expected[4] = expected[5] = {0.0295442, c.topY};
        expected[6] = {0.0295442, c.bottomY};
        expectPoints(ch, 1, expected);
        EXPECT_EQ(ch.cell(6, 1), QStringLiteral("0,0295442"));
    }
}

TEST_F(MortiseTest, ThinNoseCleanUps) {
    // Row R - 3 (0.02, 0.015) lies below h / 2: row R - 2 keeps its X 0.01
    // and only rises to 0.025. The upper clean-up moves rows 5 and 4 (X up to
    // 0.03, Y below 0.025) onto (0.01, 0.025) and stops at row 3 (0.05); the
    // lower one moves rows 11 and 12 (X below 0.03, Y above -0.025) onto
    // (0.03, -0.025) and stops at row 13 (0.035).
    vx::ProfileChart& ch = vx::tipChart();
    ch.setChartData(table({{1, 0},        {0.5, 0.06},       {0.05, 0.03},  {0.028, 0.02}, {0.02, 0.015},
                           {0.01, 0.01},  {0.005, 0.006},    {0.002, 0.003}, {0.0005, 0.001}, {0, 0},
                           {0.01, -0.01}, {0.02, -0.02},     {0.035, -0.03}, {0.5, -0.04},  {1, 0}}));
    run(ch, "8");
    expectPoints(ch, 1,
                 {{1, 0}, {0.5, 0.06}, {0.05, 0.03}, {0.01, 0.025}, {0.01, 0.025}, {0.01, 0.025}, {0.03, 0.025},
                  {0.03, 0}, {0.03, -0.025}, {0, -0.025}, {0.03, -0.025}, {0.03, -0.025}, {0.035, -0.03},
                  {0.5, -0.04}, {1, 0}});
}

TEST_F(MortiseTest, SlotTallerThanTheSectionBreaksOutOfBothSurfaces) {
    // Height 0.07, thickness 7: h = 0.05. Upper: the clean-up moves row 4
    // onto (0.015, 0.025) and stops at row 3 (0.05, 0.02), which lies below
    // the top edge: rows 6 down to 3 become (0.05, 0.02). Lower: rows 10 and
    // 11 move onto (0.03, -0.025); row 12 (0.04, -0.02) lies above the bottom
    // edge: rows 8 to 12 become (0.04, -0.02) and the inner face (rows 7 and
    // 6) moves back to X 0.04.
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(table({{1, 0},         {0.5, 0.04},    {0.05, 0.02},  {0.025, 0.018}, {0.015, 0.014},
                           {0.008, 0.01},  {0.003, 0.005}, {0.001, 0.002}, {0, 0},        {0.01, -0.01},
                           {0.02, -0.015}, {0.04, -0.02},  {0.5, -0.03},  {1, 0}}));
    set("Text1", "7");
    mortise(ch, 1.0, 0.07, (QStringLiteral("100")), QStringLiteral("7"));
    expectPoints(ch, 1,
                 {{1, 0}, {0.5, 0.04}, {0.05, 0.02}, {0.05, 0.02}, {0.05, 0.02}, {0.04, 0.02}, {0.04, 0},
                  {0.04, -0.02}, {0.04, -0.02}, {0.04, -0.02}, {0.04, -0.02}, {0.04, -0.02}, {0.5, -0.03}, {1, 0}});
}

TEST_F(MortiseTest, SkinOutlineGetsASmallerSlotAheadOfTheProfile) {
    // Root skin 1 mm: sY = 0.1 / (10 / 1) = 0.01, sX = 1 / (100 / 1) = 0.01.
    // Columns 1-2 (the skin outline): h = 0.05 - 0.02 = 0.03, d = 0.02, the
    // mouth at X = -0.01. Columns 3-4 (the profile): the full h and d with
    // the same mouth.
    vx::ProfileChart& ch = vx::rootChart();
    ch.setChartData(fourColumns(kThick, kThick));
    set("Text22", "1");
    main("VScroll2").setVisible(true);
    run(ch);
    ASSERT_EQ(ch.rowCount(), 12);
    ASSERT_EQ(ch.columnCount(), 4);
    expectPoints(ch, 1,
                 {{1, 0}, {0.5, 0.06}, {0.04, 0.035}, {-0.01, 0.015}, {0.02, 0.015}, {0.02, 0}, {0.02, -0.015},
                  {-0.01, -0.015}, {0.02, -0.015}, {0.05, -0.03}, {0.5, -0.04}, {1, 0}});
    expectPoints(ch, 3,
                 {{1, 0}, {0.5, 0.06}, {0.04, 0.035}, {-0.01, 0.025}, {0.03, 0.025}, {0.03, 0}, {0.03, -0.025},
                  {-0.01, -0.025}, {0.03, -0.025}, {0.05, -0.03}, {0.5, -0.04}, {1, 0}});
    EXPECT_FALSE(main("VScroll2").visible());
}

TEST_F(MortiseTest, HiddenAngleBarStillTilts) {
    // A root skin hides the bar; the tip (no skin of its own) still takes the
    // angle the bar holds.
    vx::ProfileChart& ch = vx::tipChart();
    ch.setChartData(table(kThick));
    set("Text22", "1");
    main("VScroll2").setValue(10);
    run(ch);
    EXPECT_FALSE(main("VScroll2").visible());
    expectPoints(ch, 1, {{0.0295442, 0.0336824}, {0.0295442, 0.0336824}, {0.0295442, -0.0163176}}, 5);
}

TEST_F(MortiseTest, GuardsLeaveTheChartAsItWas) {
    struct Case {
        const char* height;
        const char* skin;
        const char* chord;
    };
    // Height empty or 0; height at most twice the root skin; a chord of 0.
    const Case cases[] = {{"", "0", "100"}, {"0", "0", "100"}, {"2", "1", "100"}, {"1,9", "1", "100"}, {"5", "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " / " + c.skin + " / " + c.chord);
        vx::ProfileChart& ch = vx::rootChart();
        const vx::PointTable before = fourColumns(kThick, kThick);
        ch.setChartData(before);
        set("Text23", c.height);
        set("Text22", c.skin);
        set("Text24", "0");
        mortise(ch, 1.0, 0.1, (QString::fromLatin1(c.chord)), QStringLiteral("6"));
        EXPECT_EQ(ch.chartData(), before);
        EXPECT_EQ(main("Text24").text(), QStringLiteral("0"));   // nothing written either
    }
    // Height 2.1 with a root skin of 1 cuts the slot; the tip's skin does not
    // guard the root chart.
    vx::ProfileChart& ch = vx::rootChart();
    const vx::PointTable before = fourColumns(kThick, kThick);
    ch.setChartData(before);
    set("Text23", "2,1");
    set("Text22", "1");
    set("Text28", "5");
    run(ch);
    EXPECT_NE(ch.chartData(), before);
}

TEST_F(MortiseTest, EmptyDepthBecomesOneAndRaisesItsChange) {
    // The write raises the field's change; a handler that rebuilds the chart
    // in between (as the main window does) does not disturb the run, which
    // puts the table it took at its start. Depth 1 mm: d = 0.01.
    vx::ProfileChart& ch = vx::rootChart();
    for (const char* depth : {"", "0"}) {
        SCOPED_TRACE(depth);
        ch.setChartData(table(kThick));
        set("Text24", depth);
        int changes = 0;
        QObject ctx;
        QObject::connect(&main("Text24"), &vx::Control::textChanged, &ctx, [&](const QString& t) {
            ++changes;
            EXPECT_EQ(t, QStringLiteral("1"));
            ch.setChartData(table({{1, 0}, {0, 0}, {1, 0}}));
        });
        run(ch);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(main("Text24").text(), QStringLiteral("1"));
        ASSERT_EQ(ch.rowCount(), 12);
        // Row 9 (0.002) lies ahead of the depth 0.01 and above the bottom
        // edge: it moves onto the corner; row 10 stops the scan.
        expectPoints(ch, 1,
                     {{0, 0.025}, {0.01, 0.025}, {0.01, 0}, {0.01, -0.025}, {0, -0.025}, {0.01, -0.025}, {0.05, -0.03}}, 4);
    }
}

TEST_F(MortiseTest, ReferenceRowTooCloseToAnEndIsAnErrorAndChangesNothing) {
    vx::ProfileChart& ch = vx::rootChart();
    const vx::PointTable before = table(kThick);
    for (const char* ref : {"2", "3", "10"}) {
        SCOPED_TRACE(ref);
        ch.setChartData(before);
        try {
            run(ch, ref);
            ADD_FAILURE() << "no error";
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_EQ(ch.chartData(), before);
    }
}

class MortiseCheckTest : public Outlines2Test {
protected:
    void SetUp() override {
        Outlines2Test::SetUp();
        ASSERT_TRUE(tmp_.isValid());
        QDir(tmp_.path()).mkdir(QStringLiteral("Lang"));
        QFile f(tmp_.path() + QStringLiteral("/Lang/FRANCAIS.LNG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Messages]\r\n36=Peau trop epaisse\r\n");
        f.close();
        vx::folder::setProgram(tmp_.path());
        vx::g().Langue = QStringLiteral("0");
        main("Togglebutton3").setValue(1);
        main("Check4").setValue(1);
        main("Combo3").setListIndex(1);
        set("Text23", "3");
    }
    void TearDown() override {
        vx::folder::setProgram(QString());
        Outlines2Test::TearDown();
    }
    QTemporaryDir tmp_;
};

TEST_F(MortiseCheckTest, WarnsWhenASkinLeavesNoRoomForTheMortise) {
    struct Case {
        const char* rootSkin;
        const char* tipSkin;
        bool warns;
    };
    // The mortise is left out on a side whose skin is above 0 and at least
    // half the height (3 mm).
    const Case cases[] = {{"1,5", "0", true}, {"0", "1,5", true}, {"2", "1", true},
                          {"1,4", "0", false}, {"0", "0", false}, {"1", "1,4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rootSkin) + " / " + c.tipSkin);
        dialogs_.shown.clear();
        main("Check4").setValue(1);
        set("Text22", c.rootSkin);
        set("Text28", c.tipSkin);
        Verif_Peau_Mortaise();
        if (c.warns) {
            EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Peau trop epaisse")});
            EXPECT_EQ(main("Check4").value(), 0);
        } else {
            EXPECT_TRUE(dialogs_.shown.empty());
            EXPECT_EQ(main("Check4").value(), 1);
        }
    }
}

TEST_F(MortiseCheckTest, OnlyForAShownMortise) {
    set("Text22", "2");
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        main("Togglebutton3").setValue(variant == 0 ? 0 : 1);
        main("Check4").setValue(variant == 1 ? 0 : 1);
        main("Combo3").setListIndex(variant == 2 ? 2 : 1);
        const int spar = main("Check4").value();
        Verif_Peau_Mortaise();
        EXPECT_TRUE(dialogs_.shown.empty());
        EXPECT_EQ(main("Check4").value(), spar);
    }
}
