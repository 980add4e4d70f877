// A drawing of 100,000 entities (points, lines, arcs, circles, texts,
// polylines with bulged vertices, 3D faces and solids) read and converted to
// the profile file's text in memory, compared with the floor: the same bytes
// split into trimmed group-code pairs without interpreting them.
// Run: ./build/bench-bin/dxf_bench
// Goal: under 1 s, and at most 3 times the floor; the last line states the ratio.
// A second drawing puts each of 160,000 points on a layer of its own: layers
// are looked up by name, so it reads in well under a second too.
#include "helperlib/bits.h"
#include "platform/textfile.h"
#include "tools/dxf.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Generates two synthetic DXF drawings in memory and times how fast they are split, read and
// converted. The byte arrays are built once, on first use, then shared by the registered
// benchmarks and by the summary that main prints. Each timed function takes such an array and
// returns a number drawn from its result, so the work has an observable outcome. The reading
// functions pass the same arc helper to the DXF code, while the floor only decodes and splits
// lines.
constexpr int kEntites = 100000;

// Has static storage, so the lambda in bulge() reaches it without a capture and stays valid after
// bulge() returns.
vx::Bits g_bits;

vx::tools::Bulge2IJFn bulge() {
    return [](std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float B, std::int32_t& I,
              std::int32_t& J, std::int32_t& R, float& F, float& T) { g_bits.Bulge2IJ(X1, Y1, X2, Y2, B, I, J, R, F, T); };
}

// The static local is filled on the first call only; later calls return the same bytes, so the
// floor and the full conversion work on identical input.
const QByteArray& dessin() {
    static const QByteArray bytes = [] {
        std::string s = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n0\r\nENDSEC\r\n"
                        "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        std::uint32_t seed = 7;
        // A linear congruential generator wrapping modulo 2^32, its weak low 8 bits dropped,
        // giving values from 0 up to but not including 100. The fixed seed makes the drawing the
        // same on every run: 7 becomes 1025555898, shifted to 4006077, which num writes as
        // 23.8781.
        auto rnd = [&] {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1u << 24) * 100.0;
        };
        auto pair = [&s](int code, const std::string& v) {
            s += std::to_string(code);
            s += "\r\n";
            s += v;
            s += "\r\n";
        };
        auto num = [&](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%.4f", v);
            return std::string(b);
        };
        for (int i = 0; i < kEntites; ++i) {
            // With 12 layers and 8 kinds the pairing repeats every 24 entities, so each kind falls
            // on three layers: points on L0, L8 and L4.
            const std::string layer = "L" + std::to_string(i % 12);
            switch (i % 8) {
            case 0: pair(0, "POINT"); pair(8, layer); pair(10, num(rnd())); pair(20, num(rnd())); pair(30, "0"); break;
            case 1:
                pair(0, "LINE"); pair(8, layer); pair(10, num(rnd())); pair(20, num(rnd())); pair(11, num(rnd()));
                pair(21, num(rnd()));
                break;
            case 2:
                pair(0, "ARC"); pair(8, layer); pair(10, num(rnd())); pair(20, num(rnd())); pair(40, num(rnd() / 10));
                pair(50, num(rnd() * 3.6)); pair(51, num(rnd() * 3.6));
                break;
            case 3: pair(0, "CIRCLE"); pair(8, layer); pair(10, num(rnd())); pair(20, num(rnd())); pair(40, num(rnd() / 10)); break;
            case 4: pair(0, "TEXT"); pair(8, layer); pair(1, "NACA 2412"); pair(10, num(rnd())); pair(20, num(rnd())); break;
            case 5:
                // Within this case i % 16 is 5 or 13, so closed and open polylines alternate.
                pair(0, "POLYLINE"); pair(8, layer); pair(66, "1"); pair(70, i % 16 == 5 ? "1" : "0");
                for (int v = 0; v < 4; ++v) {
                    pair(0, "VERTEX"); pair(8, layer); pair(10, num(rnd())); pair(20, num(rnd()));
                    // Vertices 0 and 2 get a bulge from -0.5 up to 0.5, hence arcs turning either
                    // way; the other two carry no code 42 and start straight segments.
                    if (v % 2 == 0) pair(42, num(rnd() / 100 - 0.5));
                }
                pair(0, "SEQEND");
                break;
            case 6:
                pair(0, "3DFACE"); pair(8, layer);
                for (int c = 0; c < 4; ++c) { pair(10 + c, num(rnd())); pair(20 + c, num(rnd())); pair(30 + c, "0"); }
                break;
            default:
                pair(0, "SOLID"); pair(8, layer);
                // Three corners only: codes 13 and 23 are left out, unlike the four corners of the
                // face above.
                for (int c = 0; c < 3; ++c) { pair(10 + c, num(rnd())); pair(20 + c, num(rnd())); }
                break;
            }
        }
        s += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
        return QByteArray::fromStdString(s);
    }();
    return bytes;
}

constexpr int kCalques = 160000;

// One point on each of kCalques layers.
const QByteArray& dessinCalques() {
    static const QByteArray bytes = [] {
        std::string s = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
        // Positions repeat every 3,700 points but names never do: point 3700 lies at 0,0 like
        // point 0, yet on Calque_3700.
        for (int i = 0; i < kCalques; ++i) {
            s += "0\r\nPOINT\r\n8\r\nCalque_" + std::to_string(i) + "\r\n10\r\n" + std::to_string(i % 100) +
                 "\r\n20\r\n" + std::to_string(i % 37) + "\r\n30\r\n0\r\n";
        }
        s += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
        return QByteArray::fromStdString(s);
    }();
    return bytes;
}

// The floor: the bytes decoded and split into pairs of lines (CR LF, LF or
// CR), both lines of each pair trimmed of blanks and tabs, nothing read.
QStringView apure(QStringView s) {
    // Works on the half-open range a to b. A line of blanks only brings a up to b and gives an
    // empty view. The result points into the caller's text, so that text must outlive it.
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
    return s.mid(a, b - a);
}

// Returns the trimmed lengths plus one for each second line of a pair, a sum that depends on every
// line. For "0", "EOF" it is 1 + 0, then 3 + 1, so 5.
std::int64_t paires(const QByteArray& bytes) {
    const QString t = vx::textfile::decode(bytes);
    const QChar* d = t.constData();
    const qsizetype n = t.size();
    std::int64_t total = 0;
    qsizetype pos = 0;
    int k = 0;
    while (pos < n) {
        qsizetype i = pos;
        while (i < n && d[i] != u'\r' && d[i] != u'\n') ++i;
        total += apure(QStringView(d + pos, i - pos)).size() + (k++ & 1);
        // Steps over the LF of a CR LF; otherwise it would count as an empty line and shift which
        // line of the pair comes first.
        if (i < n && d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') ++i;
        // On a last line without an ending i equals n, so pos passes n and the loop stops.
        pos = i + 1;
    }
    return total;
}

std::int64_t lisSeulement(const QByteArray& bytes) {
    const vx::tools::Dxf_Lecture l = vx::tools::Dxf_Lire_Sections(bytes, {}, bulge());
    return std::int64_t(l.dessin.Vertex.size());
}

std::int64_t lisCalques(const QByteArray& bytes) {
    const vx::tools::Dxf_Lecture l = vx::tools::Dxf_Lire_Sections(bytes, {}, bulge());
    return std::int64_t(l.dessin.Calques.size());
}

// Both results are destroyed before the return, so their release is part of the measured time.
std::int64_t lisEtConvertit(const QByteArray& bytes) {
    const auto b = bulge();
    const vx::tools::Dxf_Lecture l = vx::tools::Dxf_Lire_Sections(bytes, {}, b);
    const vx::tools::Dxf_Conversion c = vx::tools::Dxf_Vers_Dat(l.dessin, b);
    return c.texte.size();
}

void BM_Paires(benchmark::State& state) {
    // Fetched before the loop, which keeps the building of the drawing out of the timings.
    const QByteArray& b = dessin();
    for (auto _ : state) benchmark::DoNotOptimize(paires(b));
}
BENCHMARK(BM_Paires)->Unit(benchmark::kMillisecond);

void BM_LectureConversion(benchmark::State& state) {
    const QByteArray& b = dessin();
    for (auto _ : state) benchmark::DoNotOptimize(lisEtConvertit(b));
}
BENCHMARK(BM_LectureConversion)->Unit(benchmark::kMillisecond);

void BM_CalquesNombreux(benchmark::State& state) {
    const QByteArray& b = dessinCalques();
    for (auto _ : state) benchmark::DoNotOptimize(lisCalques(b));
}
BENCHMARK(BM_CalquesNombreux)->Unit(benchmark::kMillisecond);

// Keeps the shortest of three runs, which discards interruptions by other work and also a first
// run that had to build the drawing, since donnees() is called inside the timed span.
double mesure(std::int64_t (*fn)(const QByteArray&), const QByteArray& (*donnees)() = dessin) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(fn(donnees()));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Measured apart from the registered benchmarks, so a benchmark filter on the command line
    // does not remove the figures of the summary.
    const double floor = mesure(paires);
    const double full = mesure(lisEtConvertit);
    const double lecture = mesure(lisSeulement);
    const double calques = mesure(lisCalques, dessinCalques);
    std::printf("dxf: reading alone %.3f s\n", lecture);
    std::printf("dxf: %d layers of one point each read in %.3f s (goal < 1 s)\n", kCalques, calques);
    // The goals are only printed: a missed one leaves the exit code at 0. A full time of 0.30 s
    // over a floor of 0.12 s would show a ratio of 2.50.
    std::printf("dxf: %d entities, %.1f MB; read and converted in %.3f s (goal < 1 s); floor %.3f s; ratio %.2f "
                "(goal <= 3)\n",
                kEntites, double(dessin().size()) / 1e6, full, floor, full / floor);
    benchmark::Shutdown();
    return 0;
}
