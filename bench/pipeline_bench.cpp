// The whole cut-feature pipeline on one side with every feature on (skin,
// leading-edge spar of the kind given, both spar slots, the notch hole,
// washout on the tip, the aileron notch) for a 200-point profile.
// Each rebuild runs as the main window runs it: the wing fields read once as
// numbers, the features applied, the extents written back into their boxes.
// Run: ./build/bench-bin/pipeline_bench
// Goal: under 0,2 ms per side, so that typing in a wing field never lags. The
// time per rebuild is the benchmark's own time; the last line states whether
// the goal was met.
#include "core/formmodel.h"
#include "app/wingfields.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// A cambered section 12 % thick, 2 x `half` points in chart order (trailing
// edge, upper surface to the leading edge, lower surface back).
vx::PointTable wingSection(int half) {
    auto camber = [](double x) {
        const double m = 0.02, p = 0.4;
        return x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
    };
    auto thickness = [](double x) {
        return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    };
    vx::PointTable t(2 * half, 2);
    for (int j = 0; j < half; ++j) {
        const double x = (1 - std::cos(std::numbers::pi * (half - 1 - j) / (half - 1))) / 2;
        t.setText7(j + 1, 1, x);
        t.setText7(j + 1, 2, camber(x) + thickness(x));
    }
    for (int j = 1; j <= half; ++j) {
        const double x = (1 - std::cos(std::numbers::pi * j / half)) / 2;
        t.setText7(half + j, 1, x);
        t.setText7(half + j, 2, camber(x) - thickness(x));
    }
    return t;
}

void setUpWing(int leadingEdgeKind) {
    vx::resetForms();
    vx::resetCharts();
    vx::initMainFields();
    vx::geometry::Data_Emplanture() = wingSection(100);
    vx::geometry::Data_Saumon() = wingSection(100);
    vx::FormModel& f = vx::form(QStringLiteral("Main"));
    f.control(QStringLiteral("Text5"), 0).setText(QStringLiteral("ROOT.DAT"));
    f.control(QStringLiteral("Text5"), 1).setText(QStringLiteral("TIP.DAT"));
    auto set = [&](const char* name, const char* text) { f[QString::fromLatin1(name)].setText(QString::fromLatin1(text)); };
    set("Text2", "250");
    set("Text3", "180");
    set("Text1", "30");
    set("Text4", "21");
    set("Text22", "1");
    set("Text28", "0,5");
    f[QStringLiteral("Check4")].setValue(1);
    f[QStringLiteral("Combo3")].setItems({QStringLiteral("Vertical"), QStringLiteral("Mortaise"), QStringLiteral("Circulaire")});
    f[QStringLiteral("Combo3")].setListIndex(leadingEdgeKind);
    set("Text23", "5");
    set("Text24", "4");
    f[QStringLiteral("Check2")].setValue(1);
    f[QStringLiteral("Check1")].setValue(1);
    f[QStringLiteral("Option3")].setValue(1);
    set("Text8", "25");
    set("Text9", "6");
    set("Text10", "3");
    set("Text16", "5");
    f[QStringLiteral("Option1")].setValue(1);
    f[QStringLiteral("Combo4")].setItems({QStringLiteral("Cercle"), QStringLiteral("Rectangle"), QStringLiteral("Losange")});
    f[QStringLiteral("Combo4")].setListIndex(0);
    set("Text14", "50");
    set("Text11", "5");
    set("Text15", "2");
    set("Text20", "30");
    f[QStringLiteral("Togglebutton3")].setValue(1);
}

double g_worstMs = 0;

// Argument 0: side (0 root, 1 tip); argument 1: leading-edge kind (0
// vertical, 1 mortise, 2 circular).
void BM_PipelineSide(benchmark::State& state) {
    setUpWing(int(state.range(1)));
    vx::ProfileChart& chart = state.range(0) == 0 ? vx::rootChart() : vx::tipChart();
    for (auto _ : state) {
        vx::Applique_Decoupes(chart);
        benchmark::DoNotOptimize(chart.rowCount());
    }
    state.SetLabel(QStringLiteral("%1, %2 rows").arg(state.range(0) == 0 ? QStringLiteral("root") : QStringLiteral("tip")).arg(chart.rowCount()).toStdString());
}
BENCHMARK(BM_PipelineSide)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// Reports the goal from the slowest case.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if ((r.run_type == Run::RT_Iteration && r.iterations > 0) ||
                (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean"))
                g_worstMs = std::max(g_worstMs, r.GetAdjustedRealTime() * 1e-3);   // microseconds to ms
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("Slowest side: %.3f ms per rebuild; goal under 0,2 ms per side: %s\n", g_worstMs,
                g_worstMs < 0.2 ? "met" : "NOT met");
    return 0;
}
