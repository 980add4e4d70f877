#pragma once
// What the cut-feature tests share: a clean main window model and clean
// charts, scripted dialogs, point tables built from numbers, and cells
// compared as numbers.
#include "app/wingfields.h"
#include "core/formmodel.h"
#include "geometry/cutfields.h"
#include "app/wingfields.h"
#include "geometry/profilechart.h"
#include "geometry/profiles.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using Points = std::vector<std::pair<double, double>>;

class OutlineFieldsTest : public ::testing::Test {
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

protected:
    // Forms and charts cleared, the main window's fields as it creates them.
    static void resetMainFields() {
        vx::resetForms();
        vx::resetCharts();
        vx::initMainFields();
    }
    // Dialogs answered from dialogs_ until the test ends.
    void scriptDialogs() { scoped_ = std::make_unique<vx::ScopedDialogs>(&dialogs_); }
    void TearDown() override { scoped_.reset(); }

    static vx::Control& main(const char* name) { return vx::form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }
    static void set(const char* name, const char* text) { main(name).setText(QString::fromUtf8(text)); }
    // The main window's fields as the cut features read them, and a text read as such a field.
    static vx::geometry::WingCutInputs fields() { return vx::wingCutInputs(); }
    static vx::geometry::FieldNumber fn(const QString& text) { return vx::geometry::FieldNumber::read(text); }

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

    vx::ScriptedDialogs dialogs_;
    std::unique_ptr<vx::ScopedDialogs> scoped_;
};
