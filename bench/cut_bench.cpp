// The cut file builder on a 1,000 mm panel: 200-point root and tip outlines
// (a 12 % section, root chord 1,000 mm, tip chord 700 mm), 0,00625 mm a step
// on every axis, the horizontal clearance, built and compacted in estimate
// mode (Prepare_Decoupe, walk, step file, compaction).
// Run: ./build/bench-bin/cut_bench
// Goal: built and compacted in under 50 ms. The last line states whether the
// goal was met.
#include "drive/cutbuilder.h"
#include "core/globals.h"
#include "platform/dialogs.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

double g_ms = 0;
double g_cpuMs = 0;
std::int64_t g_total = 0;

// A cambered section 12 % thick, 2 x `half` points in the order of the wire's
// path (trailing edge, upper surface to the leading edge, lower surface back),
// on a chord of 1 unit.
vx::drive::ContourDecoupe section(int half) {
    auto camber = [](double x) {
        const double m = 0.02, p = 0.4;
        return x < p ? m / (p * p) * (2 * p * x - x * x) : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
    };
    auto thickness = [](double x) {
        return 0.6 * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
    };
    vx::drive::ContourDecoupe c;
    for (int j = 0; j < half; ++j) {
        const double x = (1 - std::cos(std::numbers::pi * (half - 1 - j) / (half - 1))) / 2;
        c.points.push_back({x, camber(x) + thickness(x)});
    }
    for (int j = 1; j <= half; ++j) {
        const double x = (1 - std::cos(std::numbers::pi * j / half)) / 2;
        c.points.push_back({x, camber(x) - thickness(x)});
    }
    double minY = 1e300, maxY = -1e300;
    for (const auto& p : c.points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    c.etendueX = 1;
    c.etendueY = maxY - minY;
    return c;
}

vx::drive::CutJob panel(const QString& folder) {
    vx::drive::CutJob job;
    job.emplanture = section(100);
    job.saumon = section(100);
    const double pas[4] = {3, 5, 7, 9};
    const double sens[4] = {2, 4, 6, 8};
    for (int n = 1; n <= 4; ++n) {
        job.config.axe(n)->Avance = pas[n - 1];
        job.config.axe(n)->Sens = sens[n - 1];
        job.config.axe(n)->mm = 0.00625;
    }
    auto& p = job.placement;
    p.X_BA_Cote0 = 1050;
    p.X_BdF_Cote0 = 50;
    p.Y_Bas_Cote0 = 20;
    p.Y_Haut_Cote0 = 20 + 1000 * job.emplanture.etendueY;
    p.X_BA_CoteW = 900;
    p.X_BdF_CoteW = 200;
    p.Y_Bas_CoteW = 20;
    p.Y_Haut_CoteW = 20 + 700 * job.saumon.etendueY;
    job.degagement = vx::drive::Horizontal;
    job.epaisseurEmplanture = 120;
    job.mode = 99;
    job.dossier = folder;
    return job;
}

void BM_BuildCut(benchmark::State& state) {
    QTemporaryDir dir;
    vx::ScriptedDialogs dialogs;
    vx::ScopedDialogs scoped(&dialogs);
    const vx::drive::CutJob job = panel(dir.path());
    for (auto _ : state) {
        const vx::drive::CutResult r = vx::drive::Prepare_Decoupe(job);
        if (r.arrete) {
            state.SkipWithError(r.message.toStdString().c_str());
            return;
        }
        g_total = r.total;
        benchmark::DoNotOptimize(r.total);
    }
    state.counters["steps"] = double(g_total);
}
BENCHMARK(BM_BuildCut)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                g_ms = std::max(g_ms, r.GetAdjustedRealTime());
                g_cpuMs = std::max(g_cpuMs, r.GetAdjustedCPUTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The processor time shows the work itself when other programs load the machine.
    std::printf("Cut of %lld steps built and compacted in %.1f ms (%.1f ms of processor time); goal under 50 ms: %s\n",
                (long long)g_total, g_ms, g_cpuMs, g_ms < 50.0 ? "met" : "NOT met");
    return 0;
}
