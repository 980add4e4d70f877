// Step timing of the port stepping loop on the real clock: 20,000 steps at
// 500 steps per second (2 ms) to a fake port that notes the time of every
// step pulse, while another thread keeps a CPU busy. Reported: the median,
// 99.9th percentile and maximum error of the step intervals, in µs.
// Goal: 99.9th percentile under 20 µs, maximum under 100 µs.
#include "core/config.h"
#include "core/globals.h"
#include "drive/drivestate.h"
#include "core/pintables.h"
#include "drive/reglage.h"
#include "drive/stepoutput.h"
#include "platform/machineio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// A port that keeps its registers and the time of every write that raises
// the step bits; nothing else is recorded, so that the loop runs at its own pace.
class StepTimingPort : public vx::io::PortIO {
public:
    explicit StepTimingPort(vx::io::Clock& c, std::uint8_t stepBits) : clock_(c), stepBits_(stepBits) {
        pulses.reserve(30000);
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

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(std::ceil(p * double(v.size()))) - 1);
    return v[i];
}

void BM_StepTiming(benchmark::State& state) {
    const int steps = int(state.range(0));
    constexpr double periodNs = 2e6;  // 500 steps per second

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

    vx::io::SteadyClock clock;
    vx::io::setClock(&clock);

    std::vector<double> errorsUs;
    for (auto _ : state) {
        StepTimingPort port(clock, 2);
        vx::io::setPort(&port);
        std::atomic<bool> busy{true};
        std::thread load([&busy] {
            volatile std::uint64_t x = 0;
            while (busy.load(std::memory_order_relaxed)) x = x + 1;
        });
        vx::g().Flag_Stop = 0;
        vx::drive::Envoi_Pas(steps, 1, 2, 0, 10, QStringLiteral("X1A"));
        busy = false;
        load.join();
        for (std::size_t i = 1; i < port.pulses.size(); ++i)
            errorsUs.push_back(std::fabs(double(port.pulses[i] - port.pulses[i - 1]) - periodNs) / 1000.0);
        vx::io::setPort(nullptr);
    }
    vx::io::setClock(nullptr);

    const double median = percentile(errorsUs, 0.5);
    const double p999 = percentile(errorsUs, 0.999);
    const double worst = errorsUs.empty() ? 0 : *std::max_element(errorsUs.begin(), errorsUs.end());
    state.counters["intervals"] = double(errorsUs.size());
    state.counters["median_err_us"] = median;
    state.counters["p999_err_us"] = p999;
    state.counters["max_err_us"] = worst;
    state.counters["goal_met"] = (p999 < 20.0 && worst < 100.0) ? 1 : 0;
}

BENCHMARK(BM_StepTiming)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
