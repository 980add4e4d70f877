// Step timing on the real clock: 20,000 steps at 500 steps per second (2 ms)
// to a fake port that notes the time of every step pulse, the heat
// modulation running as in a cut. Four variants, one after the other, each
// with its loop on one thread and another thread keeping the same CPU busy
// (both pinned to that CPU):
//   spin      the stepping loop as it was: pass after pass on the clock, the
//             control register written on every pass;
//   deadline  the stepping loop (sleep to the next event, then watch the
//             clock) at normal priority;
//   fifo      the same at SCHED_FIFO 50, when the system allows it;
//   reference a thread that only sleeps to absolute deadlines (start + k x
//             period): what the machine itself allows.
// Reported for each: the median, 99.9th percentile and maximum error of the
// intervals between steps (or wake-ups) in µs, and the CPU time the loop's
// thread used per second of run. The reference's wake-up lateness gives the
// sleep margin that serves this machine.
// Goals: deadline no worse than spin at the 99.9th percentile with a
// cpu_share under 0.25; fifo within 1.5 times the reference at the 99.9th
// percentile; on a real PC under a stock kernel, 99.9th percentile under
// 20 µs and maximum under 100 µs.
//
// step_timing_bench [--steps N] [--margin-us M] [Google Benchmark flags]
// ends with one line per variant:
//   variant=spin|deadline|fifo|reference median_us=… p999_us=… max_us=… cpu_share=…
// ("skipped" in place of the figures where a variant could not run).
#include "core/config.h"
#include "core/globals.h"
#include "core/pintables.h"
#include "drive/drivestate.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"
#include "platform/threadsetup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kPeriodeNs = 2e6;  // 500 steps per second
constexpr int kPrioriteFifo = 50;
constexpr std::uint8_t kDirection = 1;
constexpr std::uint8_t kPas = 2;

long g_steps = 20000;

// A port that keeps its registers and the time of every write that raises
// the step bits; nothing else is recorded, so that the loop runs at its own pace.
class StepTimingPort : public vx::io::PortIO {
public:
    StepTimingPort(vx::io::Clock& c, std::uint8_t stepBits) : clock_(c), stepBits_(stepBits) {
        pulses.reserve(std::size_t(g_steps) + 16);
    }
    bool out(int address, std::uint8_t value) override {
        const int offset = address - 888;
        if (offset == 0 && (value & stepBits_) && !(regs_[0] & stepBits_)) pulses.push_back(clock_.nowNs());
        if (offset >= 0 && offset <= 2) regs_[offset] = value;
        return true;
    }
    std::optional<std::uint8_t> in(int address) override {
        const int offset = address - 888;
        return offset >= 0 && offset <= 2 ? regs_[offset] : 0;
    }
    bool isOpen() const override { return true; }
    std::vector<std::int64_t> pulses;

private:
    vx::io::Clock& clock_;
    std::uint8_t stepBits_;
    std::uint8_t regs_[3] = {0, 0, 0};
};

struct Resultat {
    bool skipped = true;
    double median = 0, p999 = 0, max = 0, cpuShare = 0;
    double lateMedian = 0, lateP999 = 0;  // the reference's wake-up lateness, µs
};
std::map<std::string, Resultat> g_resultats;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(std::ceil(p * double(v.size()))) - 1);
    return v[i];
}

double cpuThreadSecondes() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The CPU the loop and the load share: the last one this process may use.
int cpuCommun() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    int last = 0;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set)) last = i;
    return last;
}

void epingle(std::thread& t, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(t.native_handle(), sizeof set, &set);
}

void preparerMachine() {
    auto& c = vx::config();
    c.X1.Avance = 3;
    c.X1.Sens = 2;
    c.X1.mm = 0.0075;  // 1000 x 0,0075 / (5 x 750) s = 2 ms at 5 mm/s
    c.X_Perdus = 0;
    c.Pin_Chauffe = 16;
    c.Pin_Moteur = 17;
    vx::drive::Init_Table_Pins();
    vx::g().Port_LPT = 888;
    vx::g().Mode_USB = 0;
    auto& r = vx::drive::reglage();
    r.HScroll1 = 5;
    r.PB_Chauffe = 1;  // the heat modulation runs as in a cut
    r.Indice = 50;
}

// The port stepping loop as it was before it slept: one pass after another,
// the control register read and written on every pass, a step once a period
// has passed since the last one.
void boucleSansSommeil(std::int64_t n, double heat) {
    namespace d = vx::drive;
    vx::io::Clock& c = vx::io::clock();
    vx::io::PortIO& port = vx::io::port();
    auto& r = d::reglage();
    const int base = 888;
    const int bit = d::bitEquiv(vx::config().Pin_Chauffe);
    std::int64_t reference = c.nowNs();
    std::int64_t k = 0;
    while (k < n) {
        std::int32_t w = *port.in(base + 2);
        const double enMarche = std::round((double(r.Indice.load()) - heat) / 4.0 * 10.0) / 10000.0;
        const double ecoule = d::boucle::secondes(c.nowNs() - r.Debut_Periode_Chauffe.load());
        if (enMarche > ecoule) w |= 1 << bit;
        else w &= ~(1 << bit);
        if (ecoule >= 0.025) r.Debut_Periode_Chauffe = c.nowNs();
        bool du = false;
        if (d::boucle::secondes(c.nowNs() - reference) >= d::periodeDuPas(false, n)) {
            ++k;
            reference = c.nowNs();
            du = true;
        }
        port.out(base + 2, std::uint8_t(w & ~(1 << 5)));
        if (du) {
            port.out(base, kDirection);
            const std::int64_t t0 = c.nowNs();
            while (c.nowNs() - t0 < 2000) {
            }
            port.out(base, kDirection | kPas);
            const std::int64_t t1 = c.nowNs();
            while (c.nowNs() - t1 < 2000) {
            }
            port.out(base, kDirection);
        }
        if (d::boucle::arret()) break;
    }
}

// Runs `loop` on a thread pinned to one CPU beside a thread keeping that
// CPU busy; returns the CPU share of the loop's thread, or nothing when it
// asked for real-time priority and was refused.
std::optional<double> surUnCoeurCharge(bool fifo, const std::function<void()>& loop) {
    const int cpu = cpuCommun();
    std::atomic<bool> busy{true};
    std::thread load([&busy] {
        volatile std::uint64_t x = 0;
        while (busy.load(std::memory_order_relaxed)) x = x + 1;
    });
    epingle(load, cpu);
    bool refused = false;
    double share = 0;
    std::thread motion([&] {
        if (fifo && !vx::io::threadSetup().enterRealTime(kPrioriteFifo)) {
            refused = true;
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = cpuThreadSecondes();
        loop();
        const double cpu1 = cpuThreadSecondes();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        share = wall > 0 ? (cpu1 - cpu0) / wall : 0;
    });
    epingle(motion, cpu);
    motion.join();
    busy = false;
    load.join();
    if (refused) return std::nullopt;
    return share;
}

Resultat figures(const std::vector<std::int64_t>& times, double cpuShare) {
    std::vector<double> errorsUs;
    for (std::size_t i = 1; i < times.size(); ++i)
        errorsUs.push_back(std::fabs(double(times[i] - times[i - 1]) - kPeriodeNs) / 1000.0);
    Resultat r;
    r.skipped = false;
    r.median = percentile(errorsUs, 0.5);
    r.p999 = percentile(errorsUs, 0.999);
    r.max = errorsUs.empty() ? 0 : *std::max_element(errorsUs.begin(), errorsUs.end());
    r.cpuShare = cpuShare;
    return r;
}

void publier(benchmark::State& state, const std::string& nom, const Resultat& r) {
    g_resultats[nom] = r;
    if (r.skipped) {
        state.SkipWithError("real-time priority refused");
        return;
    }
    state.counters["median_err_us"] = r.median;
    state.counters["p999_err_us"] = r.p999;
    state.counters["max_err_us"] = r.max;
    state.counters["cpu_share"] = r.cpuShare;
}

// The spin, deadline and fifo variants: the port loop on the real clock.
void variantePort(benchmark::State& state, const std::string& nom, bool ancienne, bool fifo) {
    preparerMachine();
    vx::io::SteadyClock clock;
    vx::io::setClock(&clock);
    Resultat r;
    for (auto _ : state) {
        StepTimingPort port(clock, kPas);
        vx::io::setPort(&port);
        vx::g().Flag_Stop = 0;
        vx::drive::reglage().Debut_Periode_Chauffe = clock.nowNs();
        const auto share = surUnCoeurCharge(fifo, [&] {
            if (ancienne) boucleSansSommeil(g_steps, 10);
            else vx::drive::Envoi_Pas(double(g_steps), kDirection, kPas, 0, 10, QStringLiteral("X1A"));
        });
        if (share) r = figures(port.pulses, *share);
        vx::io::setPort(nullptr);
    }
    vx::io::setClock(nullptr);
    publier(state, nom, r);
}

void BM_Spin(benchmark::State& state) { variantePort(state, "spin", true, false); }
void BM_Deadline(benchmark::State& state) { variantePort(state, "deadline", false, false); }
void BM_Fifo(benchmark::State& state) { variantePort(state, "fifo", false, true); }

// Sleeps to start + k x period and notes each wake-up; at real-time
// priority when the system allows it, as the fifo variant.
void BM_Reference(benchmark::State& state) {
    vx::io::SteadyClock clock;
    Resultat r;
    for (auto _ : state) {
        std::vector<std::int64_t> wakes;
        std::vector<double> lateUs;
        wakes.reserve(std::size_t(g_steps));
        lateUs.reserve(std::size_t(g_steps));
        auto loop = [&] {
            const std::int64_t start = clock.nowNs();
            for (long k = 1; k <= g_steps; ++k) {
                const std::int64_t deadline = start + std::int64_t(double(k) * kPeriodeNs);
                clock.sleepUntilNs(deadline);
                const std::int64_t now = clock.nowNs();
                wakes.push_back(now);
                lateUs.push_back(double(now - deadline) / 1000.0);
            }
        };
        auto share = surUnCoeurCharge(true, loop);
        if (!share) {
            wakes.clear();
            lateUs.clear();
            share = surUnCoeurCharge(false, loop);
        }
        r = figures(wakes, share.value_or(0));
        r.lateMedian = percentile(lateUs, 0.5);
        r.lateP999 = percentile(lateUs, 0.999);
    }
    publier(state, "reference", r);
}

BENCHMARK(BM_Spin)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Deadline)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fifo)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reference)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Takes "--name N" or "--name=N" out of argv.
std::optional<std::string> option(int& argc, char** argv, const char* name) {
    const std::size_t len = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        std::string value;
        int used = 0;
        if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) {
            value = argv[i + 1];
            used = 2;
        } else if (std::strncmp(argv[i], name, len) == 0 && argv[i][len] == '=') {
            value = argv[i] + len + 1;
            used = 1;
        } else {
            continue;
        }
        for (int j = i; j + used < argc; ++j) argv[j] = argv[j + used];
        argc -= used;
        return value;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto s = option(argc, argv, "--steps")) g_steps = std::max(2L, std::strtol(s->c_str(), nullptr, 10));
    if (const auto m = option(argc, argv, "--margin-us"))
        vx::drive::setMargeReveilNs(std::int64_t(std::strtod(m->c_str(), nullptr) * 1000.0));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("steps=%ld period_us=%.0f margin_us=%.0f cpu=%d\n", g_steps, kPeriodeNs / 1000.0,
                double(vx::drive::margeReveilNs()) / 1000.0, cpuCommun());
    const auto ref = g_resultats.find("reference");
    if (ref != g_resultats.end() && !ref->second.skipped)
        std::printf("reference wake-up lateness median_us=%.1f p999_us=%.1f: a margin of %.0f us covers 99.9 %% "
                    "of the wake-ups on this machine (--margin-us)\n",
                    ref->second.lateMedian, ref->second.lateP999,
                    std::max(10.0, std::ceil(ref->second.lateP999 / 10.0) * 10.0));
    for (const char* nom : {"spin", "deadline", "fifo", "reference"}) {
        const auto it = g_resultats.find(nom);
        if (it == g_resultats.end() || it->second.skipped) {
            std::printf("variant=%s median_us=skipped p999_us=skipped max_us=skipped cpu_share=skipped\n", nom);
            continue;
        }
        const Resultat& r = it->second;
        std::printf("variant=%s median_us=%.1f p999_us=%.1f max_us=%.1f cpu_share=%.3f\n", nom, r.median, r.p999,
                    r.max, r.cpuShare);
    }
    return 0;
}
