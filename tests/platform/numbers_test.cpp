/*
 * Checks the reading, rounding and writing of numbers where the decimal sign may be a comma or a
 * point. Three readers differ in strictness: leading takes what it can from the start of a text,
 * while system and boolean return an empty optional on a text they refuse. The writers are checked
 * by exact text, and exact is also read back through system to show that no digit is lost.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace vx::num;

// Blanks are skipped even between digits, so "  4 5" gives 45. Reading stops at the first
// character that does not fit: "7,5" gives 7, and a text with no number gives 0.
TEST(Numbers, LeadingNumber) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"7,5", 7}, {" 12abc", 12}, {"1.5E-3", 0.0015}, {"", 0}, {"-", 0}, {"0", 0}, {"2", 2},
        {"-3.25", -3.25}, {"  4 5", 45}, {".5", 0.5}, {"1e", 1}, {"1D2", 100}, {"abc", 0},
        {"Vrai", 0}, {"+8", 8}, {"12.5.3", 12.5}, {"\t9", 9},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leading(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The whole text must be a number with a comma; only outer blanks are tolerated.
TEST(Numbers, SystemNumber) {
    struct Case { const char* text; bool ok; double value; };
    const Case cases[] = {
        {"7,5", true, 7.5}, {" 12abc", false, 0}, {"1.5E-3", false, 0}, {"", false, 0}, {"-", false, 0},
        {"0", true, 0}, {"2", true, 2}, {" -0,25 ", true, -0.25}, {"1,5E-3", true, 0.0015}, {",5", true, 0.5},
        {"5,", true, 5}, {"Vrai", false, 0}, {"1,2,3", false, 0}, {"1E", false, 0},
    };
    for (const Case& c : cases) {
        auto v = system(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        if (v && c.ok) { EXPECT_DOUBLE_EQ(*v, c.value) << c.text; }
    }
}

// A number counts as true when it is not zero, but a point is refused as in system, so "1.5E-3"
// fails.
TEST(Numbers, BooleanText) {
    struct Case { const char* text; int expected; };  // -1 fails
    const Case cases[] = {
        {"Vrai", 1}, {"False", 0}, {"0", 0}, {"2", 1}, {"True", 1}, {"faux", 0}, {"-1", 1},
        {"", -1}, {"-", -1}, {"7,5", 1}, {"yes", -1}, {"1.5E-3", -1},
    };
    for (const Case& c : cases) {
        auto v = boolean(QString::fromUtf8(c.text));
        if (c.expected < 0) EXPECT_FALSE(v.has_value()) << c.text;
        else { ASSERT_TRUE(v.has_value()) << c.text; EXPECT_EQ(*v, c.expected == 1) << c.text; }
    }
}

TEST(Numbers, RoundHalfEven) {
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4},
                                               {2.4999, 2}, {2.5001, 3}, {7, 7}, {-0.4, 0}};
    // Negative zero equals 0 in this comparison, so the sign of the result for -0.4 is not
    // checked.
    for (auto [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(Numbers, Texts) {
    EXPECT_EQ(text7(1.25), QStringLiteral("1,2500000"));
    // A tiny negative keeps its minus sign although every digit shown is 0; negative zero itself
    // loses it.
    EXPECT_EQ(text7(-0.00000001), QStringLiteral("-0,0000000"));
    EXPECT_EQ(text7(-0.0), QStringLiteral("0,0000000"));
    EXPECT_EQ(text7(-12.5), QStringLiteral("-12,5000000"));
    EXPECT_EQ(general(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(general(7.5), QStringLiteral("7,5"));
    EXPECT_EQ(general(100), QStringLiteral("100"));
    EXPECT_EQ(general(-0.0), QStringLiteral("0"));
    EXPECT_EQ(general(0.00001), QStringLiteral("1E-05"));
    EXPECT_EQ(general(0.0001), QStringLiteral("0,0001"));
    // One digit more than the 15 that general writes out plainly, hence the exponent.
    EXPECT_EQ(general(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(general(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(generalPoint(2.75), QStringLiteral("2.75"));
}

TEST(Numbers, ExactTextReadsBackAsTheSameNumber) {
    EXPECT_EQ(exact(0.3), QStringLiteral("0,3"));
    EXPECT_EQ(exact(-0.0), QStringLiteral("0"));
    EXPECT_EQ(exact(0.00001), QStringLiteral("1E-05"));
    // 15 significant digits would give 0,201666666666667, a larger number.
    const double v = 0.2 + 0.005 / 3;
    EXPECT_EQ(exact(v), QStringLiteral("0,2016666666666667"));
    // None of these values is 0, so a failed reading, replaced by 0, cannot pass.
    for (double x : {v, 1.0 / 3, -2.0 / 7, 1e-300, 123456.789e10}) EXPECT_EQ(system(exact(x)).value_or(0), x);
}

TEST(Numbers, FloorStepsTolerance) {
    EXPECT_EQ(floorSteps(0.07 / 0.01), 7);
    // Bounds the tolerance: a shortfall of 0.0001 must still round down.
    EXPECT_EQ(floorSteps(6.9999), 6);
    EXPECT_EQ(floorSteps(0.0), 0);
}
