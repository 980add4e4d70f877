#include "geometry/extents.h"
#include "app/wingfields.h"
#include "profiles_fixture.h"

using vx::Calcul_Epaisseur_Auto;
using vx::Calcul_Extremes;
using vx::Profondeur_Intrados;

TEST_F(ProfilesTest, ExtentsOfEmptyChartsAreTheStartValues) {
    Calcul_Extremes();
    for (const char* suffix : {"_CHART1", "_CHART3"}) {
        const QString s = QString::fromLatin1(suffix);
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("GETMINPOINTY") + s].text(), QStringLiteral("9999"));
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("GETMINPOINTX") + s].text(), QStringLiteral("9999"));
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("GETMAXPOINTY") + s].text(), QStringLiteral("-9999"));
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("GETMaxPOINTX") + s].text(), QStringLiteral("-9999"));
        EXPECT_EQ(vx::form(QStringLiteral("Main"))[QStringLiteral("maxXPoint") + s].text(), QString());
    }
}

TEST_F(ProfilesTest, ExtentsAreTheCellTextsAndEmptyCellsRepeatTheRowBefore) {
    vx::rootChart().setChartData(table({
        "1,0000000;0,0010000",
        "0,5000000;0,0600000",
        "0,0000000;0,0000000",   // leading edge, row 3
        "0,0000000;-0,0100000",  // same X again: the first counts
        "0,5000000;",            // empty Y: keeps -0,0100000
        ";-0,0400000",           // empty X: keeps 0,5
        "1,00;-0,001",
    }));
    vx::tipChart().setChartData(table({"0;0,1", "2;-0,2"}));
    Calcul_Extremes();
    EXPECT_EQ(text("GETMINPOINTY_CHART1"), QStringLiteral("-0,0400000"));
    EXPECT_EQ(text("GETMAXPOINTY_CHART1"), QStringLiteral("0,0600000"));
    EXPECT_EQ(text("GETMINPOINTX_CHART1"), QStringLiteral("0,0000000"));
    EXPECT_EQ(text("GETMaxPOINTX_CHART1"), QStringLiteral("1,0000000"));   // strict: "1,00" later does not replace it
    EXPECT_EQ(text("maxXPoint_CHART1"), QStringLiteral("1"));
    // Leading edge in the first row: reference -1.
    EXPECT_EQ(text("maxXPoint_CHART3"), QStringLiteral("-1"));
    EXPECT_EQ(text("GETMINPOINTY_CHART3"), QStringLiteral("-0,2"));
    EXPECT_EQ(text("GETMaxPOINTX_CHART3"), QStringLiteral("2"));
}

TEST_F(ProfilesTest, ExtentsOfEmptyColumnFiveTakeRowFour) {
    vx::rootChart().setChartData(table({"1;0", "0,5;0,05", "0;0", "0,5;-0,09", "0,8;", "1;0"}));
    Calcul_Extremes();
    EXPECT_EQ(text("GETMINPOINTY_CHART1"), QStringLiteral("-0,09"));
    // Row 5 took row 4's Y; it does not become a new extent of its own.
    vx::rootChart().setCell(4, 2, QStringLiteral("-0,01"));
    vx::rootChart().setCell(5, 2, QString());
    Calcul_Extremes();
    EXPECT_EQ(text("GETMINPOINTY_CHART1"), QStringLiteral("-0,01"));
}

TEST_F(ProfilesTest, NonNumberCellFailsToTheCaller) {
    vx::rootChart().setChartData(table({"1;0", "abc;0"}));
    EXPECT_THROW(Calcul_Extremes(), vx::VxError);
}

TEST_F(ProfilesTest, ThicknessRoundings) {
    struct Case {
        const char *minY, *maxY, *chord;
        const char *root, *tip;
    };
    // Heights 0.12 and 0.125 (exact in binary) over X from 0 to 1.
    const Case cases[] = {
        {"-0,05", "0,07", "200", "24", "24"},
        {"-0,05", "0,07", "212,5", "26", "25"},
        {"-0,0625", "0,0625", "100", "12", "12"},    // 12.5: half to even at the root
        {"-0,0625", "0,0625", "108", "14", "13"},    // 13.5
        {"-0,0625", "0,0625", "103,2", "13", "12"},  // 12.9
    };
    for (const Case& c : cases) {
        setExtents(true, c.minY, c.maxY, "0", "1");
        setExtents(false, c.minY, c.maxY, "0", "1");
        main("Text2").setText(QString::fromLatin1(c.chord));
        main("Text3").setText(QString::fromLatin1(c.chord));
        Calcul_Epaisseur_Auto();
        EXPECT_EQ(text("Text1"), QString::fromLatin1(c.root)) << c.chord;
        EXPECT_EQ(text("Text4"), QString::fromLatin1(c.tip)) << c.chord;
    }
}

TEST_F(ProfilesTest, ThicknessUsesTheShareOfXThatTheChordCovers) {
    // X from 0.2 to 1: height 0.1 x 1 / 0.8 x 100 = 12.5.
    setExtents(true, "-0,05", "0,05", "0,2", "1");
    main("Text2").setText(QStringLiteral("100"));
    main("Check7").setValue(1);
    Calcul_Epaisseur_Auto();
    EXPECT_EQ(text("Text1"), QStringLiteral("12"));
}

TEST_F(ProfilesTest, ThicknessLocksAndFailures) {
    setExtents(true, "-0,05", "0,07", "0", "1");
    setExtents(false, "-0,05", "0,07", "0", "1");
    main("Text2").setText(QStringLiteral("200"));
    main("Text3").setText(QStringLiteral("100"));

    // Tip locked: only the root changes.
    main("Check7").setValue(1);
    Calcul_Epaisseur_Auto();
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
    EXPECT_EQ(text("Text4"), QStringLiteral("30"));
    main("Check7").setValue(0);

    // A root failure stops before the tip: largest X 0, largest X equal to
    // smallest X, an empty box, a chord that is no number.
    for (auto [box, value] : {std::pair{"GETMaxPOINTX_CHART1", "0"}, {"GETMINPOINTX_CHART1", "1"},
                              {"GETMINPOINTY_CHART1", ""}, {"Text2", "abc"}}) {
        SCOPED_TRACE(box);
        setExtents(true, "-0,05", "0,07", "0", "1");
        main("Text2").setText(QStringLiteral("200"));
        main("Text1").setText(QStringLiteral("5"));
        main("Text4").setText(QStringLiteral("5"));
        main(box).setText(QString::fromLatin1(value));
        Calcul_Epaisseur_Auto();
        EXPECT_EQ(text("Text1"), QStringLiteral("5"));
        EXPECT_EQ(text("Text4"), QStringLiteral("5"));
    }

    // A tip failure keeps the root's result.
    setExtents(true, "-0,05", "0,07", "0", "1");
    main("Text2").setText(QStringLiteral("200"));
    main("Text3").setText(QString());
    Calcul_Epaisseur_Auto();
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
    EXPECT_EQ(text("Text4"), QStringLiteral("5"));

    // Above 100: 10 and the lock ticked (tip).
    main("Text3").setText(QStringLiteral("1000"));
    Calcul_Epaisseur_Auto();
    EXPECT_EQ(text("Text4"), QStringLiteral("10"));
    EXPECT_TRUE(main("Check7").checked());
    EXPECT_FALSE(main("Check6").checked());
}

TEST_F(ProfilesTest, DepthBelowTheAxisInWholeMillimetres) {
    struct Case { const char *minY, *maxY, *thickness; double depth; };
    const Case cases[] = {
        {"-0,032", "0,068", "10", 4},   // d = -3.2
        {"0,027", "0,127", "10", 2},    // d = 2.7
        {"0", "0,1", "10", 0},
        {"-0,05", "0,07", "24", 10},    // d = -10 exactly
    };
    for (const Case& c : cases) {
        setExtents(true, c.minY, c.maxY, "0", "1");
        main("Text1").setText(QString::fromLatin1(c.thickness));
        EXPECT_DOUBLE_EQ(Profondeur_Intrados(), c.depth) << c.minY;
    }
    main("Text1").setText(QString());
    EXPECT_THROW(Profondeur_Intrados(), vx::VxError);
}

TEST_F(ProfilesTest, ThicknessOfALoadedProfileFileIsThatOfTheProfileNotOfTheChart) {
    // The chart shows an outline taller than the profile (a skin, a turned tip).
    vx::geometry::Data_Emplanture() = table({"1;0", "0,5;0,07", "0;0", "0,5;-0,05", "1;0"});
    setExtents(true, "-0,06", "0,08", "-0,01", "1");
    main("Text2").setText(QStringLiteral("200"));
    main("Check7").setValue(1);
    main("Text5(0)").setText(QStringLiteral("naca.dat"));
    Calcul_Epaisseur_Auto();
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
    // A side that shows no profile file (an imported plot) keeps to its boxes.
    main("Text5(0)").setText(QStringLiteral("AILE.PLT"));
    Calcul_Epaisseur_Auto();
    EXPECT_EQ(text("Text1"), QStringLiteral("28"));   // 0.14 x 1 / 1.01 x 200 = 27.7
}
