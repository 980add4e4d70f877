// HPGL plot files: which lines give points and how their numbers and the
// extents are read.
#include "app/pltfile.h"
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
    });
    EXPECT_EQ(r.points, (Points{{100, 200}, {300, 400}, {2, 7.25}, {15, -2}, {0, 0}}));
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
