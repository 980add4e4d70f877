/*
 * Pins down how a PointTable cell keeps an exact number, a seven-decimal value or a text, and how
 * ProfileChart takes such tables in and gives them back. The table-driven tests fill a cell
 * through a setter and read it back as text, as shown text and as a number, so that the views are
 * checked against each other. Numbers are written with a decimal comma, and rows and columns count
 * from 1. The charts are shared objects fetched by name, so their tests use the ProfilesTest
 * fixture, while the table and number tests do without one.
 */
#include "geometry/numeric.h"
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"
#include "profiles_fixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using vx::PointTable;
using vx::ProfileChart;

TEST(PointTableTest, CellsFromOneAndErrorsOutside) {
    PointTable t(2, 2);
    t.set(1, 1, QStringLiteral("0,5000000"));
    t.setNumber(2, 2, 0.125);
    // Rounds to zero at seven decimals, yet the text keeps the minus sign of the value that was
    // put in.
    t.setText7(2, 1, -0.00000004);
    EXPECT_EQ(t.at(1, 1), QStringLiteral("0,5000000"));
    EXPECT_EQ(t.at(2, 2), QStringLiteral("0,125"));
    EXPECT_EQ(t.at(2, 1), QStringLiteral("-0,0000000"));
    EXPECT_EQ(t.at(1, 2), QString());
    EXPECT_DOUBLE_EQ(t.number(1, 1), 0.5);
    // One step below and one step above the valid range, for the row and then for the column of a
    // 2 by 2 table.
    for (auto [r, c] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}}) {
        try {
            (void)t.at(r, c);
            // Reached only when at() did not throw. The try block is used instead of EXPECT_THROW
            // because the error number is checked too.
            ADD_FAILURE() << "no error at " << r << "," << c;
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), vx::err::SubscriptRange);
        }
    }
    // An empty cell reads as empty text without complaint, but asking for its number is an error
    // and does not give 0.
    try {
        (void)t.number(1, 2);   // empty cell
        ADD_FAILURE();
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), vx::err::TypeMismatch);
    }
}

// Both dimensions grow at once, so a cell must keep its coordinates and not its place in storage:
// in a flat row-by-row array, cell (2,2) would be at index 3 with two columns and at index 5 with
// four.
TEST(PointTableTest, ResizeKeepsCellsAndEmptiesNewOnes) {
    PointTable t(2, 2);
    t.set(1, 1, QStringLiteral("a"));
    t.set(2, 2, QStringLiteral("d"));
    t.resize(3, 4);
    EXPECT_EQ(t.at(1, 1), QStringLiteral("a"));
    EXPECT_EQ(t.at(2, 2), QStringLiteral("d"));
    EXPECT_EQ(t.at(2, 4), QString());
    EXPECT_EQ(t.at(3, 1), QString());
    t.resize(2, 2);
    EXPECT_EQ(t.at(2, 2), QStringLiteral("d"));
}

TEST_F(ProfilesTest, ChartDataPutReplacesWholeGridAndGetGivesItBack) {
    ProfileChart& c = vx::rootChart();
    PointTable four(3, 4);
    four.set(3, 4, QStringLiteral("0,1000000"));
    c.setChartData(four);
    EXPECT_EQ(c.rowCount(), 3);
    EXPECT_EQ(c.columnCount(), 4);

    // Held by value, so the 3 by 4 grid survives the smaller one put in next and can be restored
    // from here.
    const PointTable kept = c.chartData();
    const PointTable two = table({"1,0000000;0,0000000", "0,0000000;0,0000000"});
    c.setChartData(two);
    EXPECT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_EQ(c.chartData(), two);
    c.setChartData(kept);
    EXPECT_EQ(c.chartData(), four);
    // Narrowing the chart cuts columns only; the three rows of the restored grid remain.
    c.setColumnCount(2);
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_EQ(c.rowCount(), 3);
}

// data() reads the cell chosen by setRow and setColumn, so each of those calls changes what the
// next data() returns. A selection outside the grid is refused with an error.
TEST_F(ProfilesTest, SelectedCellGivesItsTextAndEmptyCellsGiveEmptyText) {
    ProfileChart& c = vx::tipChart();
    c.setChartData(table({"1,0000000;0,0013000", "0,5000000;"}));
    c.setRow(2);
    c.setColumn(1);
    EXPECT_EQ(c.data(), QStringLiteral("0,5000000"));
    c.setColumn(2);
    EXPECT_EQ(c.data(), QString());
    EXPECT_THROW(c.setRow(3), vx::VxError);
    EXPECT_THROW(c.setColumn(3), vx::VxError);
    // A smaller grid moves a selection that falls outside it back to row 1.
    c.setChartData(table({"7;8"}));
    // Only the row is moved back. Column 2 still exists in the one-row grid and stays selected, so
    // the text is "8" and not "7". This also shows that the refused setColumn(3) left the column
    // alone.
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(c.data(), QStringLiteral("8"));
}

// The comparisons are between addresses: a name finds the same chart object whatever its letter
// case, and a reference taken before resetCharts still refers to that chart afterwards. The reset
// restores the chart's contents and settings in place.
TEST_F(ProfilesTest, ChartsAreOwnedByNameAndSurviveAReset) {
    ProfileChart& root = vx::chart(QStringLiteral("MSChart1"));
    EXPECT_EQ(&root, &vx::chart(QStringLiteral("mschart1")));
    EXPECT_EQ(&root, &vx::rootChart());
    EXPECT_NE(&root, &vx::tipChart());
    EXPECT_TRUE(root.isRoot());
    EXPECT_FALSE(vx::tipChart().isRoot());
    EXPECT_EQ(vx::tipChart().name(), QStringLiteral("MSChart3"));

    root.setChartData(table({"1;2"}));
    root.setVisible(true);
    root.setPlotRight(7150);
    // This table lives outside the charts, but resetCharts has to empty it as well.
    vx::geometry::Data_Emplanture() = table({"1;2"});
    vx::resetCharts();
    EXPECT_EQ(&root, &vx::rootChart());
    // After a reset the chart has no rows but still two columns, so its default grid is not 0 by
    // 0.
    EXPECT_EQ(root.rowCount(), 0);
    EXPECT_EQ(root.columnCount(), 2);
    EXPECT_FALSE(root.isVisible());
    EXPECT_EQ(root.plotRight(), 6500);
    EXPECT_EQ(root.plotLeft(), 50);
    EXPECT_TRUE(vx::geometry::Data_Emplanture().isEmpty());
}

TEST_F(ProfilesTest, ChangesAreSignalledOnlyWhenSomethingChanged) {
    ProfileChart& c = vx::rootChart();
    int data = 0, display = 0;
    // Declared after the counters, so it is destroyed before them. The chart outlives the test,
    // and without this context object its later signals would call lambdas that refer to dead
    // locals.
    QObject scope;   // ends the connections with the test
    QObject::connect(&c, &ProfileChart::dataChanged, &scope, [&] { ++data; });
    QObject::connect(&c, &ProfileChart::displayChanged, &scope, [&] { ++display; });
    c.setChartData(table({"1;2"}));
    c.setCell(1, 1, QStringLiteral("1"));   // same text
    c.setColumnCount(2);                    // same count
    // Only setChartData counts. Writing the same text or setting the same column count must stay
    // silent.
    EXPECT_EQ(data, 1);
    c.setPlotRight(6500);                   // default already
    c.setVisible(true);
    c.setAxisColor(0, 1, 2, 3);
    // Two signals from three calls: setVisible and setAxisColor change something, whereas the
    // right plot edge already has the value given. The count relies on the chart starting hidden
    // with default settings.
    EXPECT_EQ(display, 2);
    EXPECT_EQ(c.axis(0).color, QColor(1, 2, 3));
    EXPECT_THROW((void)c.axis(4), vx::VxError);
}

// Zero divided by zero is reported as an overflow, and any other number tested here over zero as a
// division by zero. The reading of numbers accepts blanks around the text but wants a comma, so
// "0.05" and empty text both throw.
TEST(NumericTest, DivisionFailuresCarryTheirNumbers) {
    EXPECT_DOUBLE_EQ(vx::geometry::divide(1, 4), 0.25);
    try { vx::geometry::divide(1, 0); ADD_FAILURE(); } catch (const vx::VxError& e) { EXPECT_EQ(e.number(), vx::err::DivisionByZero); }
    try { vx::geometry::divide(0, 0); ADD_FAILURE(); } catch (const vx::VxError& e) { EXPECT_EQ(e.number(), vx::err::Overflow); }
    EXPECT_DOUBLE_EQ(vx::geometry::number(u" -0,05 "), -0.05);
    EXPECT_THROW(vx::geometry::number(u"0.05"), vx::VxError);
    EXPECT_THROW(vx::geometry::number(u""), vx::VxError);
}

// at() gives enough digits to restore the exact double, while shown() rounds a stored number to
// fifteen digits: 0.1 + 0.2 reads "0,30000000000000004" but is shown as "0,3". The typed text in
// column 3 has more than fifteen digits and is still shown whole.
TEST(PointTableTest, NumbersKeptExactlyAreShownWithFifteenDigits) {
    PointTable t(1, 3);
    t.setNumber(1, 1, 0.1 + 0.2);
    t.setText7(1, 2, 0.2016666666666667);
    t.set(1, 3, QStringLiteral("0,12345678901234567"));   // a text as it was written
    EXPECT_EQ(t.at(1, 1), QStringLiteral("0,30000000000000004"));
    EXPECT_DOUBLE_EQ(t.number(1, 1), 0.1 + 0.2);
    EXPECT_EQ(t.shown(1, 1), QStringLiteral("0,3"));
    EXPECT_EQ(t.shown(1, 2), QStringLiteral("0,2016667"));
    EXPECT_EQ(t.shown(1, 3), QStringLiteral("0,12345678901234567"));
}

namespace {

// What a cell gives back: its text, the text a chart shows, and its number
// (nullopt: reading it fails with error 13).
struct CellCase {
    // Goes to SCOPED_TRACE, so that a failure names its case.
    const char* what;
    std::function<void(PointTable&)> put;   // fills cell (1, 1)
    // Also decides what isEmptyCell must say: only a text of length zero counts as empty, so a
    // cell holding two blanks does not.
    QString text;
    QString shown;
    // Compared exactly and with its sign, so -0.0 and 0.0 are different expectations here.
    std::optional<double> number;
};

} // namespace

TEST(PointTableTest, CellsGiveBackTheirTextNumberAndShownText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Seven-decimal ties go to the even digit: 0.00390625 lies halfway and becomes 0,0039062,
    // while 0.01171875 becomes 0,0117188. A tiny negative such as -4e-8 gives "-0,0000000", but an
    // actual negative zero gives "0,0000000". NaN and infinity can be stored and read as text, yet
    // asking for their number fails. A typed "0,30000000000000004" is shown as "0,3", just like
    // the stored number with that text.
    const std::vector<CellCase> cases = {
        // seven decimals: the text written, the number that text reads as
        {"seven", [](PointTable& t) { t.setText7(1, 1, 0.123456); }, "0,1234560", "0,1234560", 0.123456},
        {"seven negative", [](PointTable& t) { t.setText7(1, 1, -12.5); }, "-12,5000000", "-12,5000000", -12.5},
        {"seven rounded", [](PointTable& t) { t.setText7(1, 1, 0.2016666666666667); }, "0,2016667", "0,2016667", 0.2016667},
        {"seven half to even below", [](PointTable& t) { t.setText7(1, 1, 0.00390625); }, "0,0039062", "0,0039062", 0.0039062},
        {"seven half to even above", [](PointTable& t) { t.setText7(1, 1, 0.01171875); }, "0,0117188", "0,0117188", 0.0117188},
        {"seven of a tiny negative", [](PointTable& t) { t.setText7(1, 1, -4e-8); }, "-0,0000000", "-0,0000000", -0.0},
        {"seven of negative zero", [](PointTable& t) { t.setText7(1, 1, -0.0); }, "0,0000000", "0,0000000", 0.0},
        {"seven, eight whole digits", [](PointTable& t) { t.setText7(1, 1, -87654321.1234567); }, "-87654321,1234567",
         "-87654321,1234567", -87654321.1234567},
        {"seven, large", [](PointTable& t) { t.setText7(1, 1, 123456789012.5); }, "123456789012,5000000",
         "123456789012,5000000", 123456789012.5},
        {"seven of NaN", [nan](PointTable& t) { t.setText7(1, 1, nan); }, "NaN", "NaN", std::nullopt},
        // numbers kept exactly
        {"exact", [](PointTable& t) { t.setNumber(1, 1, 0.125); }, "0,125", "0,125", 0.125},
        {"exact, long", [](PointTable& t) { t.setNumber(1, 1, 0.1 + 0.2); }, "0,30000000000000004", "0,3", 0.1 + 0.2},
        {"exact, small", [](PointTable& t) { t.setNumber(1, 1, 1e-5); }, "1E-05", "1E-05", 1e-5},
        {"exact negative zero", [](PointTable& t) { t.setNumber(1, 1, -0.0); }, "0", "0", 0.0},
        {"exact, below the normal range", [](PointTable& t) { t.setNumber(1, 1, 1e-310); }, "1E-310", "1E-310", 1e-310},
        {"exact infinity", [inf](PointTable& t) { t.setNumber(1, 1, -inf); }, "-Inf", "-Inf", std::nullopt},
        // texts, kept as written
        {"text of seven decimals", [](PointTable& t) { t.set(1, 1, QStringLiteral("0,1234560")); }, "0,1234560", "0,1234560", 0.123456},
        {"text, short", [](PointTable& t) { t.set(1, 1, QStringLiteral("0,5")); }, "0,5", "0,5", 0.5},
        {"text with blanks", [](PointTable& t) { t.set(1, 1, QStringLiteral(" 2,5 ")); }, " 2,5 ", " 2,5 ", 2.5},
        {"text with a leading zero", [](PointTable& t) { t.set(1, 1, QStringLiteral("00,1234567")); }, "00,1234567", "00,1234567", 0.1234567},
        {"text with a plus", [](PointTable& t) { t.set(1, 1, QStringLiteral("+1,0000000")); }, "+1,0000000", "+1,0000000", 1.0},
        {"text of a negative zero", [](PointTable& t) { t.set(1, 1, QStringLiteral("-0,0000000")); }, "-0,0000000", "-0,0000000", -0.0},
        {"text, exponent", [](PointTable& t) { t.set(1, 1, QStringLiteral("1,5E+3")); }, "1,5E+3", "1,5E+3", 1500.0},
        {"text, long exact", [](PointTable& t) { t.set(1, 1, QStringLiteral("0,30000000000000004")); }, "0,30000000000000004", "0,3", 0.1 + 0.2},
        {"text, long not exact", [](PointTable& t) { t.set(1, 1, QStringLiteral("0,12345678901234567")); }, "0,12345678901234567",
         "0,12345678901234567", 0.12345678901234567},
        {"text, nine whole digits", [](PointTable& t) { t.set(1, 1, QStringLiteral("123456789,1234567")); }, "123456789,1234567",
         "123456789,1234567", 123456789.1234567},
        {"text with a point", [](PointTable& t) { t.set(1, 1, QStringLiteral("0.5")); }, "0.5", "0.5", std::nullopt},
        {"word", [](PointTable& t) { t.set(1, 1, QStringLiteral("abc")); }, "abc", "abc", std::nullopt},
        {"blank text", [](PointTable& t) { t.set(1, 1, QStringLiteral("  ")); }, "  ", "  ", std::nullopt},
        // empty cells
        {"never written", [](PointTable&) {}, QString(), QString(), std::nullopt},
        {"emptied", [](PointTable& t) { t.setText7(1, 1, 1); t.set(1, 1, QString()); }, QString(), QString(), std::nullopt},
        {"number over a text", [](PointTable& t) { t.set(1, 1, QStringLiteral("abc")); t.setText7(1, 1, 2); }, "2,0000000", "2,0000000", 2.0},
        {"copied", [](PointTable& t) { PointTable s(2, 2); s.setNumber(2, 1, 0.1 + 0.2); t.copy(1, 1, s, 2, 1); },
         "0,30000000000000004", "0,3", 0.1 + 0.2},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table for each case, so nothing written by an earlier case can show through in the
        // "never written" one.
        PointTable t(1, 2);
        c.put(t);
        EXPECT_EQ(t.at(1, 1), c.text);
        EXPECT_EQ(t.shown(1, 1), c.shown);
        EXPECT_EQ(t.isEmptyCell(1, 1), c.text.isEmpty());
        if (c.number) {
            const double v = t.number(1, 1);
            EXPECT_EQ(v, *c.number);
            // Needed besides the equality above, because -0.0 == 0.0 is true and a lost sign would
            // pass unnoticed.
            EXPECT_EQ(std::signbit(v), std::signbit(*c.number));
        } else {
            try {
                (void)t.number(1, 1);
                ADD_FAILURE() << "no error";
            } catch (const vx::VxError& e) {
                EXPECT_EQ(e.number(), vx::err::TypeMismatch);
            }
        }
    }
}

// A cell stored with seven decimals holds exactly the number its text reads
// back as, whatever the value (ties at the eighth decimal included).
TEST(PointTableTest, SevenDecimalCellsHoldWhatTheirTextReadsAs) {
    // One table serves all the values, so each pass also checks that a write fully replaces what
    // the cell held before.
    PointTable t(1, 1);
    // A fixed seed lets a failing run be repeated. It must not be zero, since the shifts and xors
    // below would then give zero for ever.
    std::uint64_t s = 88172645463325252ull;
    auto next = [&s] { s ^= s << 13; s ^= s >> 7; s ^= s << 17; return s; };
    for (int i = 0; i < 200000; ++i) {
        double v;
        // Four families of values in turn: fractions over 2 to the 18th within about 3815 of zero,
        // values from -1 to 1, values up to a hundred million either way, and magnitudes from
        // about nine million down to far below the seventh decimal. Numerator 1024 in the first
        // family gives 0.00390625, a tie.
        switch (i % 4) {
        case 0: v = double(std::int64_t(next() % 2000000001) - 1000000000) / 256.0 / 1024.0; break;   // dyadic: ties
        case 1: v = (double(next() >> 11) / 9007199254740992.0 - 0.5) * 2.0; break;
        case 2: v = (double(next() >> 11) / 9007199254740992.0 - 0.5) * 2e8; break;
        default: v = std::ldexp(double(next() >> 11), -int(next() % 80)) * ((next() & 1) ? 1 : -1) * 1e-9; break;
        }
        t.setText7(1, 1, v);
        const QString text = vx::num::text7(v);
        // The reference value: the printed text read back by the number parser. The cell and
        // round7 must both land on this very double, not merely near it.
        const double back = *vx::num::system(text);
        // ASSERT stops at the first bad value, where EXPECT could print a failure for each of the
        // 200000 passes.
        ASSERT_EQ(t.at(1, 1), text) << v;
        ASSERT_EQ(t.number(1, 1), back) << v;
        ASSERT_EQ(std::signbit(t.number(1, 1)), std::signbit(back)) << v;
        // round7 gives the number without the text, so it has to agree with the route through the
        // text in value and in sign.
        const double r = vx::num::round7(v);
        ASSERT_EQ(r, back) << v;
        ASSERT_EQ(std::signbit(r), std::signbit(back)) << v;
    }
}

// A cell put in its seven-decimal form gives the text a slot outline writes:
// the cell's own text when it already has that form, else the seven-decimal
// text of its number; an empty cell or a word is error 13.
TEST(PointTableTest, SevenDecimalFormOfACell) {
    // A null text means that the conversion must fail.
    struct Case { const char* what; std::function<void(PointTable&)> put; const char* text; };
    // The text "1234567890123,4567891" has more digits than a double can hold, so it survives only
    // if it is taken over as text. Zero is the exception to keeping a text: a typed "-0,0000000"
    // loses its sign, as does -1e-9 once stored with seven decimals. The same -1e-9 stored exactly
    // is still a negative number when it is rounded, and gives "-0,0000000". A needless leading
    // zero, as in "01,0000000", is dropped.
    const std::vector<Case> cases = {
        {"seven", [](PointTable& t) { t.setText7(1, 1, 0.25); }, "0,2500000"},
        {"exact", [](PointTable& t) { t.setNumber(1, 1, 0.123456789); }, "0,1234568"},
        {"exact with seven decimals", [](PointTable& t) { t.setNumber(1, 1, 0.1234567); }, "0,1234567"},
        {"exact tie", [](PointTable& t) { t.setNumber(1, 1, 0.00000005); }, "0,0000000"},
        {"exact zero", [](PointTable& t) { t.setNumber(1, 1, 0); }, "0,0000000"},
        {"negative that rounds to zero", [](PointTable& t) { t.setNumber(1, 1, -1e-9); }, "-0,0000000"},
        {"seven negative zero", [](PointTable& t) { t.setText7(1, 1, -1e-9); }, "0,0000000"},
        {"typed negative zero", [](PointTable& t) { t.set(1, 1, QStringLiteral("-0,0000000")); }, "0,0000000"},
        {"typed short", [](PointTable& t) { t.set(1, 1, QStringLiteral("0,5")); }, "0,5000000"},
        {"typed with blanks", [](PointTable& t) { t.set(1, 1, QStringLiteral(" 2,5 ")); }, "2,5000000"},
        {"typed leading zero", [](PointTable& t) { t.set(1, 1, QStringLiteral("01,0000000")); }, "1,0000000"},
        {"large in seven decimals", [](PointTable& t) { t.set(1, 1, QStringLiteral("1234567890123,4567891")); }, "1234567890123,4567891"},
        {"large", [](PointTable& t) { t.setNumber(1, 1, 3e9); }, "3000000000,0000000"},
        {"word", [](PointTable& t) { t.set(1, 1, QStringLiteral("abc")); }, nullptr},
        {"empty", [](PointTable&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointTable src(1, 1);
        c.put(src);
        // Column 1 takes the converted cell and column 2 the expected text, for comparison side by
        // side.
        PointTable out(1, 2);
        if (!c.text) {
            try {
                out.setSevenOf(1, 1, src, 1, 1);
                ADD_FAILURE() << "no error";
            } catch (const vx::VxError& e) {
                EXPECT_EQ(e.number(), vx::err::TypeMismatch);
            }
            // With no expected text there is nothing left to compare.
            continue;
        }
        out.setSevenOf(1, 1, src, 1, 1);
        EXPECT_EQ(out.at(1, 1), QString::fromLatin1(c.text));
        // as if the text had been put in
        out.set(1, 2, QString::fromLatin1(c.text));
        // Equal text alone would not show that the number kept behind it is right, so the value,
        // its sign and its shown form are compared with those of the typed text.
        EXPECT_EQ(out.number(1, 1), out.number(1, 2));
        EXPECT_EQ(std::signbit(out.number(1, 1)), std::signbit(out.number(1, 2)));
        EXPECT_EQ(out.shown(1, 1), out.shown(1, 2));
    }
}

TEST(PointTableTest, TablesAreEqualWhenEveryCellGivesTheSameText) {
    // Builds a one-cell table, so that a pair differs only in how that cell was filled.
    auto one = [](std::function<void(PointTable&)> put) { PointTable t(1, 1); put(t); return t; };
    struct Pair { const char* what; PointTable a, b; bool equal; };
    // The last pair has two empty cells on each side and differs only in shape, so the dimensions
    // must be compared as well as the cells.
    const std::vector<Pair> pairs = {
        {"seven and its text", one([](PointTable& t) { t.setText7(1, 1, 0.5); }), one([](PointTable& t) { t.set(1, 1, QStringLiteral("0,5000000")); }), true},
        {"exact and its text", one([](PointTable& t) { t.setNumber(1, 1, 0.5); }), one([](PointTable& t) { t.set(1, 1, QStringLiteral("0,5")); }), true},
        {"exact and seven texts", one([](PointTable& t) { t.setNumber(1, 1, 0.1234567); }), one([](PointTable& t) { t.setText7(1, 1, 0.1234567); }), true},
        {"same number, other text", one([](PointTable& t) { t.setNumber(1, 1, 0.5); }), one([](PointTable& t) { t.setText7(1, 1, 0.5); }), false},
        {"signed zero", one([](PointTable& t) { t.setText7(1, 1, -1e-9); }), one([](PointTable& t) { t.setText7(1, 1, 0); }), false},
        {"rounded alike", one([](PointTable& t) { t.setText7(1, 1, 0.12345671); }), one([](PointTable& t) { t.setText7(1, 1, 0.12345669); }), true},
        {"words", one([](PointTable& t) { t.set(1, 1, QStringLiteral("a")); }), one([](PointTable& t) { t.set(1, 1, QStringLiteral("a")); }), true},
        {"texts of one number", one([](PointTable& t) { t.set(1, 1, QStringLiteral("0,5")); }), one([](PointTable& t) { t.set(1, 1, QStringLiteral("0,50")); }), false},
        {"empty and emptied", one([](PointTable&) {}), one([](PointTable& t) { t.set(1, 1, QStringLiteral("1")); t.set(1, 1, QString()); }), true},
        {"empty and zero", one([](PointTable&) {}), one([](PointTable& t) { t.setNumber(1, 1, 0); }), false},
        {"sizes", PointTable(1, 2), PointTable(2, 1), false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.a == p.b, p.equal);
        // The two sides often hold their value in different forms, so the comparison is tried both
        // ways round.
        EXPECT_EQ(p.b == p.a, p.equal);
        EXPECT_EQ(p.a != p.b, !p.equal);
    }
}

// The four cells hold a seven-decimal value, an exact number, a word and a short decimal text, so
// that resizing and copying are tried on each kind.
TEST(PointTableTest, ResizeAndCopyKeepWhatEachCellHolds) {
    PointTable t(2, 2);
    t.setText7(1, 1, 0.25);
    t.setNumber(1, 2, 0.1 + 0.2);
    t.set(2, 1, QStringLiteral("x"));
    t.set(2, 2, QStringLiteral("0,50"));
    // A separate copy: t is the reference for the comparison below and must not change when this
    // one is resized.
    PointTable wide = t;
    wide.resize(3, 3);
    EXPECT_EQ(wide.at(1, 1), QStringLiteral("0,2500000"));
    EXPECT_EQ(wide.number(1, 2), 0.1 + 0.2);
    EXPECT_EQ(wide.at(2, 1), QStringLiteral("x"));
    EXPECT_EQ(wide.at(2, 2), QStringLiteral("0,50"));
    EXPECT_TRUE(wide.isEmptyCell(1, 3));
    EXPECT_TRUE(wide.isEmptyCell(3, 1));
    wide.resize(2, 2);
    // Growing and then shrinking back leaves no trace, in the texts or in the dimensions.
    EXPECT_EQ(wide, t);
    // Row 2 is cut off and then added again; its old "0,50" must not reappear.
    wide.resize(1, 2);
    wide.resize(2, 2);
    EXPECT_TRUE(wide.isEmptyCell(2, 2));   // a row cut off comes back empty

    // Copies within one table and from another; the source stays as it was.
    PointTable c(2, 2);
    c.copy(1, 1, t, 2, 2);
    // Reads the cell filled by the line before, so the order matters: "0,50" travels from t to
    // (1,1) and from there to (2,2).
    c.copy(2, 2, c, 1, 1);
    c.copy(2, 1, t, 1, 2);
    c.copy(1, 2, t, 1, 1);
    EXPECT_EQ(c.at(2, 2), QStringLiteral("0,50"));
    EXPECT_EQ(c.number(2, 2), 0.5);
    EXPECT_EQ(c.shown(2, 1), QStringLiteral("0,3"));
    EXPECT_EQ(c.at(1, 2), QStringLiteral("0,2500000"));
    EXPECT_EQ(t.at(2, 2), QStringLiteral("0,50"));
    // First the source cell is out of range, then the target cell; either one is refused.
    EXPECT_THROW(c.copy(1, 1, t, 3, 1), vx::VxError);
    EXPECT_THROW(c.copy(3, 1, t, 1, 1), vx::VxError);

    // A table may start with columns but no rows. The first appended row becomes row 1, and its
    // texts can be read as numbers like those put in with set().
    PointTable rows(0, 2);
    rows.appendRow({QStringLiteral("1,0000000"), QStringLiteral("y")});
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.number(1, 1), 1.0);
    EXPECT_EQ(rows.at(1, 2), QStringLiteral("y"));
}
