// HPGL plot files: which lines give points and how their numbers and the
// extents are read.
#include "app/pltfile.h"
#include "app/wingfields.h"
#include "exchange_fixture.h"
#include "geometry/extents.h"
#include "platform/vxerror.h"

#include <gtest/gtest.h>

using Points = std::vector<std::pair<double, double>>;

TEST(PltRead, AbsoluteMoveAndPenDownLines) {
    const auto r = vx::readPlt({
        QStringLiteral("IN;"),
        QStringLiteral("PA100,200;"),
        QStringLiteral("PD300 400;"),
        QStringLiteral("PD300,400;"),     // no blank: no separator, skipped
        QStringLiteral("PA;"),            // bare move, skipped
        QStringLiteral("PD;"),            // bare pen-down, skipped
        QStringLiteral("PU10,10;"),       // not read
        QStringLiteral(" PA5,5;"),        // the test is on the line as read
        QStringLiteral("pa5,5;"),         // capitals only
        QStringLiteral("PD2,5 7.25;"),    // a comma is no decimal separator
        QStringLiteral("PA 1.5e1,-2;"),   // blanks skipped, exponent read
        QStringLiteral("PAx,y;"),         // no number: 0
        QStringLiteral("PD 7 8;"),        // X: the empty text before the first blank; Y: "7 8" reads 78 (blanks skipped)
    });
    EXPECT_EQ(r.points, (Points{{100, 200}, {300, 400}, {2, 7.25}, {15, -2}, {0, 0}, {0, 78}}));
    EXPECT_EQ(r.minX, 0);
    EXPECT_EQ(r.maxX, 300);
    EXPECT_EQ(r.minY, -2);
    EXPECT_EQ(r.maxY, 400);
}

TEST(PltRead, ExtentsStartValuesAndRounding) {
    // No point: the start values.
    const auto none = vx::readPlt({QStringLiteral("IN;SP1;PA100,200;PD300 400;")});
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(none.minX, 99999);
    EXPECT_EQ(none.minY, 99999);
    EXPECT_EQ(none.maxX, 0);
    EXPECT_EQ(none.maxY, 0);
    // All X above 99999, all Y negative: those extents stay.
    const auto far = vx::readPlt({QStringLiteral("PA100000,-5;"), QStringLiteral("PA200000,-7;")});
    EXPECT_EQ(far.minX, 99999);
    EXPECT_EQ(far.maxX, 200000);
    EXPECT_EQ(far.maxY, 0);
    EXPECT_EQ(far.minY, -7);
    // Halves go to the even whole number.
    const auto halves = vx::readPlt({QStringLiteral("PA2.5,0.5;"), QStringLiteral("PA-3.5,1.5;")});
    EXPECT_EQ(halves.maxX, 2);
    EXPECT_EQ(halves.minX, -4);
    EXPECT_EQ(halves.maxY, 2);
    EXPECT_EQ(halves.minY, 0);
}

TEST(PltRead, CoordinatesBeyondThirtyTwoBitsFail) {
    try {
        vx::readPlt({QStringLiteral("PA3000000000,1;")});
        ADD_FAILURE() << "no failure";
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

// --- Import into the profile charts ---

using PltFiles = ExchangeTest;

TEST_F(PltFiles, BothChartsGetThePointsTheExtentsAndTheScales) {
    const QString plt = work() + QStringLiteral("/shape.plt");
    writeBytes(plt, "IN;SP1;\r\nPA100,200;\r\nPD300 -50;\r\nPD250.5 120;\r\nPU;\r\nPA-1049,1;\r\n");
    main("maxXPoint_CHART1").setText(QStringLiteral("7"));
    const std::optional<vx::PltReading> lu = vx::Import_PLT(plt);
    ASSERT_TRUE(lu);

    vx::PointTable expected(6, 2);
    const double pts[][2] = {{100, 200}, {300, -50}, {250.5, 120}, {-1049, 1}};
    for (int r = 0; r < 4; ++r) {
        expected.setNumber(r + 1, 1, pts[r][0]);
        expected.setNumber(r + 1, 2, pts[r][1]);
    }
    EXPECT_EQ(vx::rootChart().chartData(), expected);
    EXPECT_EQ(vx::tipChart().chartData(), expected);
    EXPECT_EQ(vx::rootChart().cell(3, 1), QStringLiteral("250,5"));
    EXPECT_EQ(vx::rootChart().cell(5, 1), QString());
    // Visibility is not changed.
    EXPECT_FALSE(vx::rootChart().isVisible());
    EXPECT_FALSE(vx::tipChart().isVisible());

    EXPECT_EQ(lu->minX, -1049);
    EXPECT_EQ(lu->maxX, 300);
    EXPECT_EQ(lu->minY, -50);
    EXPECT_EQ(lu->maxY, 200);
    for (const bool root : {true, false}) {
        using vx::geometry::Extent;
        EXPECT_EQ(vx::extentBox(Extent::MinX, root).text(), QStringLiteral("-1049"));
        EXPECT_EQ(vx::extentBox(Extent::MaxX, root).text(), QStringLiteral("300"));
        EXPECT_EQ(vx::extentBox(Extent::MinY, root).text(), QStringLiteral("-50"));
        EXPECT_EQ(vx::extentBox(Extent::MaxY, root).text(), QStringLiteral("200"));
        const vx::ProfileChart& c = root ? vx::rootChart() : vx::tipChart();
        const auto& x = c.axis(0);
        EXPECT_EQ(x.minimum, -1049);
        EXPECT_EQ(x.maximum, 300);
        EXPECT_EQ(x.majorDivision, 3);
        EXPECT_EQ(x.minorDivision, -10);   // -10.49
        EXPECT_FALSE(x.valueAuto);
        EXPECT_FALSE(x.categoryAuto);
        EXPECT_EQ(x.color, QColor(44, 237, 74));
        const auto& y = c.axis(1);
        EXPECT_EQ(y.minimum, -50);
        EXPECT_EQ(y.maximum, 200);
        EXPECT_EQ(y.majorDivision, 2);
        EXPECT_EQ(y.minorDivision, 0);     // -0.5 to even
        EXPECT_FALSE(y.valueAuto);
        EXPECT_EQ(y.color, QColor(44, 237, 74));
    }
    // The leading-edge reference boxes are not touched.
    EXPECT_EQ(main("maxXPoint_CHART1").text(), QStringLiteral("7"));
    EXPECT_EQ(main("maxXPoint_CHART3").text(), QStringLiteral("0"));
}

TEST_F(PltFiles, NoPointsGiveTwoEmptyRowsAndMissingFilesChangeNothing) {
    const QString plt = work() + QStringLiteral("/empty.plt");
    writeBytes(plt, "IN;PA1,2;PD3 4;\r\n");
    const std::optional<vx::PltReading> lu = vx::Import_PLT(plt);
    ASSERT_TRUE(lu);
    EXPECT_EQ(vx::rootChart().chartData(), vx::PointTable(2, 2));
    EXPECT_EQ(lu->minX, 99999);
    EXPECT_EQ(lu->maxY, 0);

    // A file that cannot be read: named in a message, no chart touched.
    show(vx::rootChart(), table({"1;2"}));
    const QString none = work() + QStringLiteral("/none.plt");
    EXPECT_FALSE(vx::Import_PLT(none));
    EXPECT_EQ(vx::rootChart().chartData(), table({"1;2"}));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].startsWith(QStringLiteral("Lecture impossible :\n") + none + u'\n'))
        << dialogs_.messages()[0].toStdString();
    dialogs_.shown.clear();

    // A coordinate beyond the whole-number range: shown, no chart touched.
    writeBytes(plt, "PA1,2;\r\nPA1e12,2;\r\n");
    EXPECT_FALSE(vx::Import_PLT(plt));
    EXPECT_EQ(dialogs_.messages(), QStringList{QStringLiteral("Overflow")});
    EXPECT_EQ(vx::rootChart().chartData(), table({"1;2"}));
    EXPECT_EQ(vx::tipChart().chartData(), vx::PointTable(2, 2));
}
