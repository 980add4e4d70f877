/*
 * Checks how Echelle_Graphiques derives the axis scales, plot rectangle and axis colours of the
 * root and tip charts from the text boxes of the Main form, and tests the zoom percentage, title
 * colours and chart filling beside it. Each test writes fields or chart state, calls the function,
 * then reads the result back from the same shared form and charts. Inputs must therefore be set
 * before the call, and a loop that spoils a field has to restore it before its next pass.
 */
#include "geometry/chartscales.h"
#include "app/wingfields.h"
#include "geometry/extents.h"
#include "profiles_fixture.h"

using vx::ProfileChart;
using vx::Echelle_Graphiques;

class ScalesTest : public ProfilesTest {
protected:
    void SetUp() override {
        ProfilesTest::SetUp();
        // The order is smallest Y, largest Y, smallest X, largest X, as texts with a decimal
        // comma. Both sides get the same outline, 0.12 high over a chord of 1.
        setExtents(true, "-0,05", "0,07", "0", "1");
        setExtents(false, "-0,05", "0,07", "0", "1");
    }
};

TEST_F(ScalesTest, XAxisFromChordAndSkin) {
    struct Case { const char *chord, *skin; int major; double minimum, maximum; };
    // Without skin there is one major division per 10 of chord. A skin above 0 adds one division,
    // moves the minimum to -0.1 and adds skin / chord to the maximum: 1 / 200 gives 1.005, 0.5 /
    // 125 gives 1.004.
    const Case cases[] = {
        {"200", "0", 20, 0, 1},
        {"200", "1", 21, -0.1, 1.005},
        {"125", "0", 12, 0, 1},      // 12.5 to the even 12
        {"135", "0", 14, 0, 1},      // 13.5 to the even 14
        {"125", "0,5", 14, -0.1, 1.004},   // 13.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        main("Text2").setText(QString::fromLatin1(c.chord));
        main("Text22").setText(QString::fromLatin1(c.skin));
        Echelle_Graphiques();
        const ProfileChart::Axis& x = vx::rootChart().axis(0);
        EXPECT_EQ(x.majorDivision, c.major);
        EXPECT_EQ(x.minorDivision, 10);
        EXPECT_DOUBLE_EQ(x.minimum, c.minimum);
        EXPECT_DOUBLE_EQ(x.maximum, c.maximum);
        EXPECT_FALSE(x.valueAuto);
        EXPECT_FALSE(x.categoryAuto);
    }
}

TEST_F(ScalesTest, YAxisFromExtentsThicknessAndSkin) {
    struct Case { const char *thickness; int major; };
    // One division per 10 of thickness, halves going to the even number: 2.5 gives 2, 3.5 gives 4.
    // A thickness of 4 would round to 0, so the count is held at 1.
    const Case cases[] = {{"25", 2}, {"35", 4}, {"30", 3}, {"4", 1}};
    main("Text3").setText(QStringLiteral("200"));
    main("Text28").setText(QStringLiteral("1"));
    for (const Case& c : cases) {
        main("Text4").setText(QString::fromLatin1(c.thickness));
        Echelle_Graphiques();
        const ProfileChart::Axis& y = vx::tipChart().axis(1);
        EXPECT_EQ(y.majorDivision, c.major) << c.thickness;
        EXPECT_EQ(y.minorDivision, 5);
        // The smallest Y, less a margin of 0.02 that is the same for all four thicknesses, less
        // skin / chord = 1 / 200 = 0.005. The maximum mirrors this upwards.
        EXPECT_DOUBLE_EQ(y.minimum, -0.05 - 0.02 - 0.005);
        EXPECT_DOUBLE_EQ(y.maximum, 0.07 + 0.02 + 0.005);
        EXPECT_FALSE(y.valueAuto);
    }
}

TEST_F(ScalesTest, PlotRectangleBackToHundredPercent) {
    // 7800 is 120% of the 6500 that stands for full size, so the call has to undo a zoom as well
    // as a shifted left edge.
    vx::rootChart().setPlotRight(7800);
    vx::rootChart().setPlotLeft(120);
    Echelle_Graphiques();
    EXPECT_EQ(vx::rootChart().plotRight(), 6500);
    EXPECT_EQ(vx::rootChart().plotLeft(), 50);
}

TEST_F(ScalesTest, AxesOnChoosesTheAxisColours) {
    const QColor black(0, 0, 0), c74(44, 237, 74), c76(44, 237, 76), c77(44, 237, 77);
    main("Togglebutton2").setValue(0);
    Echelle_Graphiques();
    for (ProfileChart* c : {&vx::rootChart(), &vx::tipChart()})
        for (int a = 0; a < 4; ++a) EXPECT_EQ(c->axis(a).color, black) << a;

    main("Togglebutton2").setValue(1);
    Echelle_Graphiques();
    const ProfileChart& r = vx::rootChart();
    const ProfileChart& t = vx::tipChart();
    EXPECT_EQ(r.axis(0).color, c74);
    EXPECT_EQ(r.axis(1).color, c77);
    EXPECT_EQ(r.axis(2).color, black);   // the root's second Y axis stays black
    EXPECT_EQ(r.axis(3).color, c76);
    EXPECT_EQ(t.axis(0).color, c74);
    EXPECT_EQ(t.axis(1).color, c77);
    EXPECT_EQ(t.axis(2).color, c74);
    EXPECT_EQ(t.axis(3).color, c76);
    // The caption names what the next click does, so it reads Off while the axes are on.
    EXPECT_EQ(main("Togglebutton2").caption(), QStringLiteral("Axes Off"));
    main("Togglebutton2").setValue(0);
    vx::g().Langue = QStringLiteral("2");
    Echelle_Graphiques();
    EXPECT_EQ(main("Togglebutton2").caption(), QStringLiteral("Ejes On"));
}

TEST_F(ScalesTest, ZeroOrEmptyChordOrThicknessFails) {
    // The first element spells out std::pair so that the list's type can be deduced for the bare
    // braces after it.
    for (auto [field, value] : {std::pair{"Text2", "0"}, {"Text3", ""}, {"Text1", "0"}, {"Text4", "abc"}}) {
        SCOPED_TRACE(field);
        // Restores the field spoiled by the previous pass, so that a throw can only come from the
        // field under test.
        vx::initMainFields();
        setExtents(true, "-0,05", "0,07", "0", "1");
        setExtents(false, "-0,05", "0,07", "0", "1");
        main(field).setText(QString::fromLatin1(value));
        EXPECT_THROW(Echelle_Graphiques(), vx::VxError);
    }
}

TEST_F(ScalesTest, ZoomBoxShowsThePercentage) {
    struct Case { int index; double right; const char* root; const char* tip; };
    // The percentage is right / 6500: 5850 gives 90%, 24050 gives 370%. Indexes 0 and 2 act on the
    // root chart, 1 and 3 on the tip.
    const Case cases[] = {
        {0, 6500, "100%", "100%"},
        {0, 5850, "90%", "100%"},
        {2, 7150, "110%", "100%"},
        {1, 24050, "100%", "370%"},
        {3, 5200, "100%", "80%"},
    };
    for (const Case& c : cases) {
        vx::initMainFields();
        // The chart not under test stays at 6500, so its box must read 100%.
        vx::rootChart().setPlotRight(c.index == 0 || c.index == 2 ? c.right : 6500);
        vx::tipChart().setPlotRight(c.index == 0 || c.index == 2 ? 6500 : c.right);
        vx::Affiche_Zoom(c.index);
        EXPECT_EQ(text("Text26(0)"), QString::fromLatin1(c.root)) << c.right;
        EXPECT_EQ(text("Text26(1)"), QString::fromLatin1(c.tip)) << c.right;
    }
}

TEST_F(ScalesTest, TitleBoxesBlackWhileTheirChartIsShown) {
    vx::rootChart().setVisible(true);
    vx::tipChart().setVisible(false);
    vx::Couleur_Titres_Graphiques();
    EXPECT_EQ(main("Text5(0)").extra(QStringLiteral("BackColor")).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(main("Text26(0)").extra(QStringLiteral("BackColor")).value<QColor>(), QColor(Qt::black));
    // A default QColor is invalid, so this expects no colour at all for the hidden chart's boxes,
    // not merely one other than black.
    EXPECT_FALSE(main("Text5(1)").extra(QStringLiteral("BackColor")).value<QColor>().isValid());
    EXPECT_FALSE(main("Text26(1)").extra(QStringLiteral("BackColor")).value<QColor>().isValid());
}

TEST_F(ScalesTest, InitGraphiquePutsTheTableAsAVisibleXYChart) {
    ProfileChart& c = vx::tipChart();
    // Starts the chart with four columns, so the later count of 2 shows that the new table
    // replaces the old size.
    vx::PointTable four(2, 4);
    c.setChartData(four);
    const vx::PointTable t = table({"1;0", "0;0", "1;0"});
    vx::Init_Graphique(2, c, 4, t);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.chartType(), vx::geometry::kChartTypeXY);
    EXPECT_TRUE(c.allowDithering());
    EXPECT_TRUE(c.allowSelections());
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_EQ(c.rowCount(), 3);
    EXPECT_EQ(c.chartData(), t);
    EXPECT_TRUE(dialogs_.shown.empty());
}
