#pragma once
// The wing sections calculator "TRONCONS": a panel's area, mean chord and the
// place of its quarter point, aspect ratio and taper, the panel drawn to scale
// from above (1:10) and in thickness (1:10 across, 1:2 upwards), and the
// chord and thickness at up to five stations measured from the root.
//
// `Calcul_Troncons` is the whole computation; the window's handlers run it
// over the fields (ui/editors/tronconsmodel.h).
#include <QString>
#include <array>

namespace vx::tools {

// A line of a view, in millimetres of the picture (x across, y downwards).
struct LigneMm {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
};

struct TronconsEntree {
    double Cr = 0, Ct = 0;  // root and tip chord
    double b = 0;           // span of the panel
    double s = 0;           // sweep: root leading edge to tip leading edge
    double Tr = 0, Tt = 0;  // root and tip maximum thickness
    std::array<double, 5> d{};  // station distances from the root (> 0: defined)
};

struct Station {
    bool defini = false;
    double x = 0;             // across, in the picture
    double yBA = 0, yBF = 0;  // leading and trailing edge in the top view
    double T = 0;             // thickness (signed, before |.|)
    LigneMm Line6;            // the station line of the top view
    LigneMm Line11;           // the thickness bar
    QString Text4 = QStringLiteral("0");  // chord, "0.0"
    QString Text5 = QStringLiteral("0");  // thickness, two decimals at most
};

struct TronconsVue {
    double xRoot = 0, xTip = 0;
    double yBARoot = 0, yBATip = 0, yBFRoot = 0, yBFTip = 0;
    LigneMm Line2, Line3, Line4, Line5;       // top view outline
    LigneMm Line7, Line8, Line9, Line10;      // thickness view
    std::array<Station, 5> stations;
    // The characteristics; empty where a divisor is zero.
    QString Text8, Text9, Text13, Text10, Text11;
};

// The base line of the thickness view, mm from the top of its picture.
constexpr double kBaseEpaisseur = 30;

// Everything the form shows, from its numbers. A station beyond the span is
// the window's to bring back; here it is drawn where it falls.
TronconsVue Calcul_Troncons(const TronconsEntree& e);

// The sweep an alignment gives: 0 trailing edges, 1 the tip centred, 2 leading
// edges; any other index keeps `current`.
double Fleche_Alignement(int index, double Cr, double Ct, double current);

// A field's text as the form keeps it: empty or not a number gives "0", any
// other the number written back in the comma notation ("0200" -> "200",
// "12,50" -> "12,5").
QString Normalise_Champ(const QString& text);

// The top of a station label, mm of the picture (design places, staggered).
double Haut_Etiquette(int station, bool vueEpaisseur);

} // namespace vx::tools
