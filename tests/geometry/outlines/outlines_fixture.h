#pragma once
// Clean main window fields and charts for the cut-feature tests, and small
// helpers to build point tables and compare cells as numbers.
#include "app/formmodel.h"
#include "geometry/extents.h"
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
#include <optional>
#include <vector>

class OutlinesTest : public ::testing::Test {
public:
    // A table from rows of numbers; each value is written as its seven-decimal
    // text; NaN leaves a cell empty.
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

protected:
    void SetUp() override {
        vx::resetForms();
        vx::resetCharts();
        vx::geometry::initMainFields();
        // Fields as the main window starts (chords 100, thicknesses 30, skins 1, washout 1).
        set("Text8", "7");
        set("Text23", "3");
        set("Text24", "3");
        set("Text14", "5");
        set("Text11", "5");
        set("Text25", "5");
        set("Text20", "0");   // no aileron notch unless a test asks for one
        main("Combo3").setItems({QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
        main("Combo4").setItems({QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")});
        main("Combo3").setListIndex(0);
        main("Combo4").setListIndex(0);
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

    // Columns (c, c+1) of every row equal the expected points to 1e-7.
    static void expectPoints(const vx::ProfileChart& ch, int c, const std::vector<std::pair<double, double>>& pts, int firstRow = 1) {
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const int r = firstRow + int(k);
            EXPECT_NEAR(cell(ch, r, c), pts[k].first, 1.5e-7) << "row " << r << " column " << c;
            EXPECT_NEAR(cell(ch, r, c + 1), pts[k].second, 1.5e-7) << "row " << r << " column " << c + 1;
        }
    }

    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    vx::ScriptedDialogs dialogs_;
    std::unique_ptr<vx::ScopedDialogs> scoped_;
};
