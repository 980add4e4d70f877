/*
 * Turns the wing, profile and block fields into the wizard's preview, both as chart rows in root
 * units and as coloured line segments for the picture. The arithmetic sits in
 * calculeSuperposition, which takes its values from its argument alone. Trace_Superposition_CDS
 * feeds it a snapshot of the fields and profile charts, then passes the table to the chart and the
 * segments to the shared image, whose signal tells listeners to redraw. Each run replaces the
 * whole preview.
 */
#include "cds_superposition.h"
#include "app/wingfields.h"

#include "ui/block/bloc_graphique.h"
#include "ui/block/placement.h"
#include "ui/wizard/cds_model.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"

#include <cmath>

namespace vx::cds {

namespace {

constexpr int kColonnes = 12;

// A root cell as the preview reads it: empty counts as 0.
double racine(const PointTable& t, int row, int column) {
    if (t.at(row, column).isEmpty()) return 0;
    return t.number(row, column);
}

bool xVide(const PointTable& t, int row) { return t.at(row, 1).isEmpty(); }

// A field as a number: the comma notation, else the number it begins with (0 when none).
double nombre(const Control& c) {
    if (const auto v = num::system(c.text())) return *v;
    return num::leading(c.text());
}
Control& w(const char* name) { return cdsForm()[QString::fromLatin1(name)]; }
Control& m(const char* name) { return form(QStringLiteral("Main"))[QString::fromLatin1(name)]; }

class Trace {
public:
    Trace(std::vector<Segment>& out, double V) : out_(out), V_(V) {}
    void ligne(Couleur c, double x1, double y1, double x2, double y2) {
        // The offsets are added here and nowhere else, so the callers work from an origin at 0,0
        // and a new scroll value moves the drawing up or down without changing its shape.
        out_.push_back({c, 30 + x1, V_ + y1, 30 + x2, V_ + y2});
    }
    // Joined segments through the points.
    void chemin(Couleur c, std::initializer_list<std::pair<double, double>> points) {
        const std::pair<double, double>* prec = nullptr;
        for (const auto& p : points) {
            if (prec) ligne(c, prec->first, prec->second, p.first, p.second);
            prec = &p;
        }
    }

private:
    std::vector<Segment>& out_;
    double V_;
};

} // namespace

QString nomCouleur(Couleur c) {
    switch (c) {
    case Couleur::Vert: return QStringLiteral("green");
    case Couleur::Bleu: return QStringLiteral("blue");
    case Couleur::Jaune: return QStringLiteral("yellow");
    }
    return QString();
}

Superposition calculeSuperposition(const EntreesSuperposition& e) {
    Superposition r;
    const int nR = e.racine.rowCount(), nT = e.saumon.rowCount();
    const int N = nR > nT ? nR : nT;
    // Both cr and tr are divisors below, and the block outline fills rows 1 to 5, so a smaller
    // table could not hold it. The early return leaves dessinable false and the segment list
    // empty.
    if (e.cr == 0 || e.ct == 0 || e.tr == 0 || e.tt == 0 || N < 5) {
        r.table = PointTable(0, kColonnes);
        return r;
    }
    // Both profiles are plotted in root units: with a tip chord of 150 and a root chord of 200, rc
    // is 0.75 and a tip X of 1 lands at 0.75.
    const double rc = e.ct / e.cr, rt = e.tt / e.tr;
    const double hauteur = e.maxY1 - e.minY1;
    // Chart units for one unit of height: a chart extent of 0.12 over a root thickness of 24 gives
    // 0.005, so a block height of 100 becomes 0.5.
    const double hs = hauteur / e.tr;
    const double y0 = std::fabs(e.minY1);

    // The table.
    PointTable& T = r.table;
    T = PointTable(N, kColonnes);
    const double lb = e.L / e.cr, hb = e.H * hs;
    const double bloc[5][2] = {{0, 0}, {lb, 0}, {lb, hb}, {0, hb}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        T.setNumber(i + 1, 3, bloc[i][0]);
        T.setNumber(i + 1, 4, bloc[i][1]);
    }
    for (int i = 15; i <= nR - 1; ++i) {
        T.setNumber(i, 3, 0);
        T.setNumber(i, 4, 0);
    }
    // With PL 0, L 600, cr 200 and ML 30 this is 370 / 200 = 1.85: a root running from 0 to 1 then
    // ends at 2.85, which is 30 short of the block's end at 3.
    const double decalage = (e.PL + e.L - e.cr - e.ML) / e.cr;
    for (int i = 1; i <= nR; ++i) {
        T.setNumber(i, 1, racine(e.racine, i, 1) + decalage);
        T.setText7(i, 2, racine(e.racine, i, 2) + e.MH * hs + y0);
    }
    // The tip's gain: its bottom lies span x tan(dihedral) above the root's,
    // taken as the placement takes it, in the root chart's units.
    const double alpha = bloc::angleDiedre(e.D, e.pi);
    const double h = e.MH - e.E * std::tan(alpha);
    // floor drops the fraction of the height before scaling: h 72.4 with MH 20 counts as a rise of
    // 52, or 0.26 at 0.005 chart units each, and half of that goes into the tip rows.
    const double v = (std::floor(h) - e.MH) * hauteur / e.tr;
    const double decalageSaumon = (e.PL + e.L - e.cr - e.ML + e.F) / e.cr;
    for (int i = 1; i <= nT - 1; ++i) {
        if (xVide(e.saumon, i)) continue;
        T.setNumber(i, 5, e.saumon.number(i, 1) * rc + decalageSaumon);
        T.setText7(i, 6, e.saumon.number(i, 2) * rt + y0 + e.MH * hs + v / 2);
    }

    // The drawing, in single precision for the scale.
    const float sw = float(e.SW);
    const double s = double(sw - sw * 10.0f / 100.0f);
    Trace trace(r.segments, e.V);
    for (int i = 2; i <= nR - 1; ++i) {
        trace.ligne(Couleur::Vert, s * racine(e.racine, i - 1, 1), -s * racine(e.racine, i - 1, 2),
                    s * racine(e.racine, i, 1), -s * racine(e.racine, i, 2));
    }
    double dx = s * e.F / e.cr;
    // The lift needs a tip thickness; without one the tip is drawn unlifted.
    double lambda = e.TS != 0 ? e.D / e.TS : 0;
    // dx and lambda are captured by reference: setting them to 0 after the first clearance pass
    // makes the same two functions give unswept, unlifted positions in the second.
    auto px = [&](int i) { return dx + s * rc * e.saumon.number(i, 1); };
    auto py = [&](int i) { return -rt * s * (e.saumon.number(i, 2) + lambda); };
    for (int i = 2; i <= nT - 1; ++i) {
        if (xVide(e.saumon, i - 1) || xVide(e.saumon, i)) continue;
        trace.ligne(Couleur::Bleu, px(i - 1), py(i - 1), px(i), py(i));
    }
    if (e.k >= 1 && e.k <= 3) {
        const double u = 10;
        for (int passe = 0; passe < 2; ++passe) {
            const double x0 = px(e.LE), y0p = py(e.LE);
            const Couleur j = Couleur::Jaune;
            if (e.k == 1) {
                // Taking dx off again makes both passes end at the same X: with dx 72 and an
                // unshifted edge at 0, the first runs from 72 to -21 and the second from 0 to -21.
                trace.chemin(j, {{x0, y0p}, {x0 - 1, y0p}, {x0 - 1 - 2 * u - dx, y0p}});
            } else {
                const double hv = e.k == 2 ? u : 2 * u;
                trace.chemin(j, {{x0, y0p},
                                 {x0 - 1, y0p},
                                 {x0 - 1, y0p - hv},
                                 {x0 - 1 - 2 * u, y0p - hv},
                                 {x0 - 1 - 2 * u, y0p + hv},
                                 {x0 - 1, y0p + hv},
                                 {x0 - 1, y0p}});
            }
            dx = 0;
            lambda = 0;
        }
    }
    r.dessinable = true;
    return r;
}

void ImageSuperposition::setSegments(std::vector<Segment> s) {
    segments_ = std::move(s);
    emit changed();
}

ImageSuperposition& imageSuperposition() {
    static ImageSuperposition* image = new ImageSuperposition;
    return *image;
}

void Trace_Superposition_CDS() {
    FormModel& f = cdsForm();
    blocDefauts().Marge_a_Vide = nombre(w("I_MARGE_L"));
    EntreesSuperposition e;
    e.cr = nombre(m("Text2"));
    e.ct = nombre(m("Text3"));
    e.tr = nombre(m("Text1"));
    e.tt = nombre(m("Text4"));
    e.L = nombre(w("I_Longueur_Bloc"));
    e.H = nombre(w("I_Hauteur_Bloc"));
    e.E = nombre(w("env"));
    e.PL = nombre(w("I_POS_L"));
    e.ML = nombre(w("I_MARGE_L"));
    e.MH = nombre(w("I_MARGE_H"));
    e.F = nombre(w("i_Fleche"));
    e.D = nombre(w("I_Diedre"));
    e.TS = nombre(w("ep_saum"));
    e.minY1 = nombre(vx::extentBox(geometry::Extent::MinY, true));
    e.maxY1 = nombre(vx::extentBox(geometry::Extent::MaxY, true));
    e.LE = int(nombre(vx::extentBox(geometry::Extent::Ref, true)));
    e.racine = rootChart().chartData();
    e.saumon = tipChart().chartData();
    e.k = w("I_degagement").listIndex();
    e.SW = f[QStringLiteral("Picture4")].extra(QStringLiteral("ScaleWidth")).toDouble();
    e.V = w("VScroll1").value();
    if (IBits* bits = g().Lib_Bits) {
        bool ok = false;
        const double pi = bits->NombrePi().toDouble(&ok);
        if (ok) e.pi = pi;
    }
    const Superposition s = calculeSuperposition(e);
    // When nothing can be drawn, the table and the list are empty, and passing them on clears the
    // previous preview.
    bloc::graphiqueCDS().setGrille(s.table);
    imageSuperposition().setSegments(s.segments);
}

} // namespace vx::cds
