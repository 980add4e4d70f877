// Compaction of a 1,000,000-line step file, compared with `uniq -c` on the
// same file. Run: ./build/bench-bin/compact_bench
// The last lines of the output state the measured ratio (uniq time / our time;
// above 1 means the compaction is faster) and the growth of the peak memory.
#include "platform/stepcompact.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLines = 1000000;

// A step file as the drive writes it: for each point of the outline a run of
// steps, mostly on the leading axis with the other axis stepping now and then
// (direction byte ; step byte * heat : labels !point).
struct StepFile {
    QTemporaryDir dir;
    QString source;
    std::int64_t bytes = 0;
    StepFile() {
        source = dir.filePath(QStringLiteral("source.txt"));
        std::ofstream out(QFile::encodeName(source).constData(), std::ios::binary);
        std::uint32_t seed = 2024;
        auto rnd = [&] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
        int written = 0, point = 1;
        std::string line;
        while (written < kLines) {
            const int dir = int(rnd() % 16) * 16 + int(rnd() % 16);
            const int lead = 1 << (rnd() % 8), other = 1 << (rnd() % 8);
            const int steps = 20 + int(rnd() % 200);
            const int every = 2 + int(rnd() % 9);
            const int heat = 40 + int(rnd() % 30);
            for (int s = 0; s < steps && written < kLines; ++s, ++written) {
                const int stepByte = (s % every == 0) ? (lead | other) : lead;
                line = std::to_string(dir) + ';' + std::to_string(stepByte) + '*' + std::to_string(heat) +
                       ":X1AX2AY1DY2D !" + std::to_string(point) + "\r\n";
                out << line;
                bytes += std::int64_t(line.size());
            }
            ++point;
        }
    }
    // A fresh DECOUPE.TXT for one run: a hard link, so no copy is timed.
    void prepare() const {
        const QString txt = dir.filePath(QStringLiteral("DECOUPE.TXT"));
        ::unlink(QFile::encodeName(txt).constData());
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(txt).constData()) != 0) std::abort();
    }
};

StepFile& file() {
    static StepFile f;
    return f;
}

long peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") { long kb = 0; status >> kb; return kb; }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

double g_ours = 0, g_uniq = 0;
long g_rssGrowth = 0;

void BM_Compact(benchmark::State& state) {
    StepFile& f = file();
    const long before = peakRssKb();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.prepare();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        vx::compact::Progress p;
        vx::compact::compactStepFile(f.dir.path(), p);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        if (p.total != kLines) state.SkipWithError("wrong total");
    }
    g_ours = total / runs;
    g_rssGrowth = peakRssKb() - before;
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["peak_rss_growth_kB"] = double(g_rssGrowth);
}

void BM_UniqC(benchmark::State& state) {
    StepFile& f = file();
    const std::string cmd = "uniq -c '" + std::string(QFile::encodeName(f.source).constData()) + "' > '" +
                            std::string(QFile::encodeName(f.dir.filePath(QStringLiteral("uniq.out"))).constData()) + "'";
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("uniq failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    g_uniq = total / runs;
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_UniqC)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ours > 0 && g_uniq > 0) {
        std::printf("compaction of %d step lines: %.1f ms; uniq -c: %.1f ms; ratio uniq/compaction = %.2f (goal: at least 1)\n",
                    kLines, g_ours * 1000, g_uniq * 1000, g_uniq / g_ours);
        std::printf("peak memory growth during the compaction runs: %ld kB (fixed buffers, whatever the file's size)\n",
                    g_rssGrowth);
    }
    return 0;
}
