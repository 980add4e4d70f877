#include "geometry/numeric.h"
#include "geometry/pointtable.h"
#include "geometry/profilechart.h"
#include "profiles_fixture.h"

using vx::PointTable;
using vx::ProfileChart;

TEST(PointTableTest, CellsFromOneAndErrorsOutside) {
    PointTable t(2, 2);
    t.set(1, 1, QStringLiteral("0,5000000"));
    t.setNumber(2, 2, 0.125);
    t.setText7(2, 1, -0.00000004);
    EXPECT_EQ(t.at(1, 1), QStringLiteral("0,5000000"));
    EXPECT_EQ(t.at(2, 2), QStringLiteral("0,125"));
    EXPECT_EQ(t.at(2, 1), QStringLiteral("-0,0000000"));
    EXPECT_EQ(t.at(1, 2), QString());
    EXPECT_DOUBLE_EQ(t.number(1, 1), 0.5);
    for (auto [r, c] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}}) {
        try {
            (void)t.at(r, c);
            ADD_FAILURE() << "no error at " << r << "," << c;
        } catch (const vx::VxError& e) {
            EXPECT_EQ(e.number(), vx::err::SubscriptRange);
        }
    }
    try {
        (void)t.number(1, 2);   // empty cell
        ADD_FAILURE();
    } catch (const vx::VxError& e) {
        EXPECT_EQ(e.number(), vx::err::TypeMismatch);
    }
}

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

    const PointTable kept = c.chartData();
    const PointTable two = table({"1,0000000;0,0000000", "0,0000000;0,0000000"});
    c.setChartData(two);
    EXPECT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_EQ(c.chartData(), two);
    c.setChartData(kept);
    EXPECT_EQ(c.chartData(), four);
    c.setColumnCount(2);
    EXPECT_EQ(c.columnCount(), 2);
    EXPECT_EQ(c.rowCount(), 3);
}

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
    EXPECT_EQ(c.row(), 1);
    EXPECT_EQ(c.data(), QStringLiteral("8"));
}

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
    vx::geometry::Data_Emplanture() = table({"1;2"});
    vx::resetCharts();
    EXPECT_EQ(&root, &vx::rootChart());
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
    QObject scope;   // ends the connections with the test
    QObject::connect(&c, &ProfileChart::dataChanged, &scope, [&] { ++data; });
    QObject::connect(&c, &ProfileChart::displayChanged, &scope, [&] { ++display; });
    c.setChartData(table({"1;2"}));
    c.setCell(1, 1, QStringLiteral("1"));   // same text
    c.setColumnCount(2);                    // same count
    EXPECT_EQ(data, 1);
    c.setPlotRight(6500);                   // default already
    c.setVisible(true);
    c.setAxisColor(0, 1, 2, 3);
    EXPECT_EQ(display, 2);
    EXPECT_EQ(c.axis(0).color, QColor(1, 2, 3));
    EXPECT_THROW((void)c.axis(4), vx::VxError);
}

TEST(NumericTest, DivisionFailuresCarryTheirNumbers) {
    EXPECT_DOUBLE_EQ(vx::geometry::divide(1, 4), 0.25);
    try { vx::geometry::divide(1, 0); ADD_FAILURE(); } catch (const vx::VxError& e) { EXPECT_EQ(e.number(), vx::err::DivisionByZero); }
    try { vx::geometry::divide(0, 0); ADD_FAILURE(); } catch (const vx::VxError& e) { EXPECT_EQ(e.number(), vx::err::Overflow); }
    EXPECT_DOUBLE_EQ(vx::geometry::number(u" -0,05 "), -0.05);
    EXPECT_THROW(vx::geometry::number(u"0.05"), vx::VxError);
    EXPECT_THROW(vx::geometry::number(u""), vx::VxError);
}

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
