/*
 * Turns a wing panel's dimensions into picture coordinates and formatted figures in a single pass
 * that keeps no state. The outline of the top view comes first, because the stations are
 * interpolated between its four corners; the characteristics are worked out from the input alone.
 * Small helpers prepare the input: one gives the sweep for an alignment, another cleans a field's
 * text.
 */
#include "tools/troncons.h"

#include "platform/numbers.h"
#include "tools/numformat.h"

#include <cmath>

namespace vx::tools {

namespace {

LigneMm ligne(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2, true}; }

// Two decimals at most, written plainly ("15", "17,14", "22,5").
QString deuxDecimales(double v) { return num::general(num::roundHalfEven(v * 100) / 100); }

} // namespace

// With chords 200 and 100 the sweep is 100 for index 0, 50 for index 1 and 0 for index 2.
double Fleche_Alignement(int index, double Cr, double Ct, double current) {
    switch (index) {
    case 0: return Cr - Ct;
    case 1: return (Cr - Ct) / 2;
    case 2: return 0;
    default: return current;
    }
}

QString Normalise_Champ(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("0");
    const auto v = num::system(text);
    // Infinity and NaN become "0" as well, so neither is written back into a field.
    if (!v || !std::isfinite(*v)) return QStringLiteral("0");
    return num::general(*v);
}

double Haut_Etiquette(int station, bool vueEpaisseur) {
    static const int kDessus[5] = {840, 2880, 360, 3360, 3840};
    static const int kEpaisseur[5] = {0, 2040, 360, 1680, 1440};
    if (station < 0 || station > 4) return 0;
    const int twips = vueEpaisseur ? kEpaisseur[station] : kDessus[station];
    // 1440 twips make an inch of 25.4 mm, so 360 gives 6.35 mm.
    return twips * 25.4 / 1440.0;
}

TronconsVue Calcul_Troncons(const TronconsEntree& e) {
    TronconsVue v;
    // Top view, 1:10: the span centred in 110 mm, the root chord in 70 mm.
    v.xRoot = (110 - e.b / 10) / 2;
    // A span of 1000 draws 100 mm wide, from x = 5 to x = 105.
    v.xTip = v.xRoot + e.b / 10;
    v.yBARoot = (70 - e.Cr / 10) / 2;
    v.yBATip = v.yBARoot + e.s / 10;
    v.yBFRoot = v.yBARoot + e.Cr / 10;
    v.yBFTip = v.yBATip + e.Ct / 10;
    v.Line2 = ligne(v.xRoot, v.yBARoot, v.xTip, v.yBATip);
    v.Line3 = ligne(v.xRoot, v.yBFRoot, v.xTip, v.yBFTip);
    v.Line4 = ligne(v.xRoot, v.yBARoot, v.xRoot, v.yBFRoot);
    v.Line5 = ligne(v.xTip, v.yBATip, v.xTip, v.yBFTip);
    // Thickness view: 1:10 across, 1:2 upwards from the base line.
    const double base = kBaseEpaisseur;
    v.Line8 = ligne(v.xRoot, base, v.xTip, base);
    v.Line7 = ligne(v.xRoot, base - e.Tr / 2, v.xTip, base - e.Tt / 2);
    v.Line9 = ligne(v.xRoot, base - e.Tr / 2, v.xRoot, base);
    v.Line10 = ligne(v.xTip, base - e.Tt / 2, v.xTip, base);

    // Stations. With no span there is nothing to measure along (a station is
    // then brought back to the span, 0, by the form).
    for (int i = 0; i < 5; ++i) {
        Station& st = v.stations[static_cast<std::size_t>(i)];
        const double d = e.d[static_cast<std::size_t>(i)];
        // Written as negations so that NaN is skipped too. A skipped station keeps its defaults:
        // not defined, lines hidden, texts "0".
        if (!(d > 0) || !(e.b > 0)) continue;
        const double k = d / e.b;
        st.defini = true;
        st.x = v.xRoot + d / 10;
        st.yBA = v.yBARoot + (v.yBATip - v.yBARoot) * k;
        st.yBF = v.yBFRoot + (v.yBFTip - v.yBFRoot) * k;
        st.Line6 = ligne(st.x, st.yBA, st.x, st.yBF);
        // The factor 10 undoes the 1:10 scale. With chords 200 and 100, span 1000 and d = 250, k
        // is 0.25 and the drawn chord 17.5 mm, which gives 175.
        st.Text4 = formatDecimals(10 * (st.yBF - st.yBA), 1, 1);
        st.T = e.Tr + (e.Tt - e.Tr) * k;
        // Past the span the straight line can cross zero: 20 at the root and 10 at the tip give
        // -10 at k = 3. The bar and the text use the size, while st.T keeps the sign.
        const double t = std::fabs(st.T);
        st.Text5 = deuxDecimales(t);
        st.Line11 = ligne(st.x, base - t / 2, st.x, base);
    }

    // Characteristics; a figure whose divisor is zero stays empty.
    v.Text8 = num::general((e.Ct * e.b + (e.Cr - e.Ct) * e.b / 2) / 10000);
    const double somme = e.Cr + e.Ct;
    if (somme != 0) {
        v.Text9 = formatDecimals(2 * (e.Cr * e.Cr + e.Cr * e.Ct + e.Ct * e.Ct) / (3 * somme), 1, 1);
        // Measured from the root's leading edge: chords 200 and 100 with sweep 50 give 83.33 -
        // 22.22 = 61.11, the quarter point of the mean chord 155.56.
        v.Text13 = num::fixed((e.Cr * e.Cr + e.Cr * e.Ct - e.Ct * e.Ct) / (2 * somme) +
                                  (e.Cr + 2 * e.Ct) * (e.s + e.Ct - e.Cr) / (3 * somme),
                              2);
    }
    // Zero when either the span or the sum of the chords is zero, so this one test covers both.
    const double surface = somme * e.b / 2;
    if (surface != 0) v.Text10 = num::fixed(e.b * e.b / surface, 2);
    if (e.Cr != 0) v.Text11 = num::fixed(e.Ct / e.Cr, 2);
    return v;
}

} // namespace vx::tools
