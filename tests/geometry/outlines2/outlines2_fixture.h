#pragma once
// Main window fields for the tests of the aileron notch, the leading-edge
// mortise and groove and the spar slots; point tables from point lists.
#include "../outline_fields.h"
#include "geometry/lespar_mortise.h"
#include "platform/vxerror.h"

class Outlines2Test : public OutlineFieldsTest {
public:
    using OutlineFieldsTest::table;
    // A two-column table from the points.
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

    // The mortise as the main window runs it: the depth field and the angle
    // bar take what it asks for.
    static vx::geometry::MortiseReport mortise(vx::ProfileChart& ch, double maxX, double height, const QString& chord,
                                               const QString& ref) {
        const vx::geometry::MortiseReport r = vx::geometry::Longeron_BA_Mortaise(
            ch, fields(), maxX, height, fn(chord), fn(ref), [] { set("Text24", "1"); });
        if (r.angleBarSet) main("VScroll2").setVisible(r.angleBarVisible);
        return r;
    }

protected:
    void SetUp() override {
        resetMainFields();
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
        scriptDialogs();
    }

    // Columns (c, c + 1) of the rows are empty.
    static void expectEmpty(const vx::ProfileChart& ch, int c, int firstRow, int lastRow) {
        for (int r = firstRow; r <= lastRow; ++r) {
            EXPECT_TRUE(ch.cell(r, c).isEmpty()) << "row " << r << " column " << c;
            EXPECT_TRUE(ch.cell(r, c + 1).isEmpty()) << "row " << r << " column " << c + 1;
        }
    }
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
