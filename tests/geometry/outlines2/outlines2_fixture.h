#pragma once
// Clean main window fields and charts for the tests of the aileron notch,
// the leading-edge mortise and groove and the spar slots; helpers to build
// point tables and compare cells as numbers.
#include "app/formmodel.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/vxerror.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using Points = std::vector<std::pair<double, double>>;

class Outlines2Test : public ::testing::Test {
public:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    // A table from rows of numbers, each written as its seven-decimal text;
    // NaN leaves a cell empty.
    static vx::PointTable table(std::initializer_list<std::vector<double>> rows) {
        int cols = 0;
        for (const auto& r : rows) cols = std::max(cols, int(r.size()));
        vx::PointTable t(int(rows.size()), cols);
        int i = 1;
        for (const auto& r : rows) {
            for (int c = 0; c < int(r.size()); ++c)
                if (!std::isnan(r[std::size_t(c)])) t.setText7(i, c + 1, r[std::size_t(c)]);
            ++i;
        }
        return t;
    }
    static vx::PointTable table(const Points& pts) {
        vx::PointTable t(int(pts.size()), 2);
        for (std::size_t k = 0; k < pts.size(); ++k) {
            t.setText7(int(k) + 1, 1, pts[k].first);
            t.setText7(int(k) + 1, 2, pts[k].second);
        }
        return t;
    }
    // Two column pairs side by side: `a` in columns 1-2, `b` in columns 3-4.
    static vx::PointTable fourColumns(const Points& a, const Points& b) {
        vx::PointTable t(int(std::max(a.size(), b.size())), 4);
        for (std::size_t k = 0; k < a.size(); ++k) {
            t.setText7(int(k) + 1, 1, a[k].first);
            t.setText7(int(k) + 1, 2, a[k].second);
        }
        for (std::size_t k = 0; k < b.size(); ++k) {
            t.setText7(int(k) + 1, 3, b[k].first);
            t.setText7(int(k) + 1, 4, b[k].second);
        }
        return t;
    }

protected:
    void SetUp() override {
        vx::resetForms();
        vx::resetCharts();
        vx::geometry::initMainFields();
        // No skin unless a test asks for one; the slot and spar fields as the
        // main window starts.
        set("Text22", "0");
        set("Text28", "0");
        set("Text15", "0");
        set("Text8", "7");
        set("Text9", "3");
        set("Text10", "3");
        set("Text16", "0");
        set("Text23", "3");
        set("Text24", "3");
        set("Text20", "0");
        main("Option3").setValue(1);
        main("Combo3").setItems({QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
        main("Combo3").setListIndex(0);
        scoped_ = std::make_unique<vx::ScopedDialogs>(&dialogs_);
    }
    void TearDown() override { scoped_.reset(); }

    static vx::Control& main(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }
    static void set(const char* name, const char* text) { main(name).setText(QString::fromUtf8(text)); }

    // The cell as a number (fails the test when it is not one).
    static double cell(const vx::ProfileChart& ch, int r, int c) {
        const auto v = vx::num::system(ch.cell(r, c));
        EXPECT_TRUE(v.has_value()) << "row " << r << " column " << c << " holds '" << ch.cell(r, c).toStdString() << "'";
        return v.value_or(1e300);
    }

    // Columns (c, c + 1) from `firstRow` on hold the points, to the seventh decimal.
    static void expectPoints(const vx::ProfileChart& ch, int c, const Points& pts, int firstRow = 1) {
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const int r = firstRow + int(k);
            EXPECT_NEAR(cell(ch, r, c), pts[k].first, 1.5e-7) << "row " << r << " column " << c;
            EXPECT_NEAR(cell(ch, r, c + 1), pts[k].second, 1.5e-7) << "row " << r << " column " << c + 1;
        }
    }
    // Columns (c, c + 1) of the rows are empty.
    static void expectEmpty(const vx::ProfileChart& ch, int c, int firstRow, int lastRow) {
        for (int r = firstRow; r <= lastRow; ++r) {
            EXPECT_TRUE(ch.cell(r, c).isEmpty()) << "row " << r << " column " << c;
            EXPECT_TRUE(ch.cell(r, c + 1).isEmpty()) << "row " << r << " column " << c + 1;
        }
    }

    vx::ScriptedDialogs dialogs_;
    std::unique_ptr<vx::ScopedDialogs> scoped_;
};

// A four-digit wing section (2 % camber at 40 %, 12 % thick, closed trailing
// edge) of 2 x `half` points in chart order: trailing edge, upper surface
// forward to the leading edge (row `half`, X = 0), lower surface back to the
// trailing edge. Seven-decimal texts.
inline vx::PointTable wingSection(int half) {
    auto camber = [](double x) {
        const double m = 0.02, p = 0.4;
        return x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
    };
    auto thickness = [](double x) {
        return 5 * 0.12 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    };
    vx::PointTable t(2 * half, 2);
    const double pi = 3.14159265358979323846;
    for (int j = 0; j < half; ++j) {
        const double x = (1 - std::cos(pi * (half - 1 - j) / (half - 1))) / 2;
        t.setText7(j + 1, 1, x);
        t.setText7(j + 1, 2, camber(x) + thickness(x));
    }
    for (int j = 1; j <= half; ++j) {
        const double x = (1 - std::cos(pi * j / half)) / 2;
        t.setText7(half + j, 1, x);
        t.setText7(half + j, 2, camber(x) - thickness(x));
    }
    return t;
}
