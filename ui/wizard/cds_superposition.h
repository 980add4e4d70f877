#pragma once
// The superposition preview of the cut wizard's "Vue Aile" tab as a plain
// function: from the wing, block and profile values to the twelve-column
// table of the chart MSChart3 (root, block and tip outlines in the root
// chart's units) and the coloured segments of the picture Picture4 (root in
// green, tip shifted by the sweep and lifted by the dihedral in blue, the
// clearance shape in yellow), in the picture's own units (15 twips a unit,
// Y downwards), already placed at (30 + x, V + y).
//
// Trace_Superposition_CDS reads the values from the models, runs it, hands
// the table to the wizard's MSChart3 and the segments to Picture4's image.
// The preview reads the profile charts and never writes them: an empty root
// cell counts as 0 here only.
#include "geometry/pointtable.h"

#include <QObject>
#include <QString>
#include <vector>

namespace vx::cds {

struct EntreesSuperposition {
    double cr = 0, ct = 0;      // root and tip chord (Main Text2, Text3)
    double tr = 0, tt = 0;      // root and tip thickness (Main Text1, Text4)
    double L = 0, H = 0;        // block length and height (I_Longueur_Bloc, I_Hauteur_Bloc)
    double E = 0;               // half-span (env)
    double PL = 0;              // block position on the length (I_POS_L)
    double ML = 0;              // wing position on the length (I_MARGE_L)
    double MH = 0;              // wing height in the block (I_MARGE_H)
    double F = 0;               // sweep (i_Fleche)
    double D = 0;               // dihedral in degrees (I_Diedre)
    double TS = 0;              // the wizard's tip thickness field (ep_saum)
    double minY1 = 0, maxY1 = 0; // Y extent of the root chart
    int LE = 0;                 // leading-edge reference row of the root chart
    PointTable racine;          // Main.MSChart1: column 1 X, column 2 Y
    PointTable saumon;          // Main.MSChart3
    int k = 0;                  // clearance: 0 "Aucun", 1 "Horizontal", 2 "Carré", 3 "Rectangle"
    double SW = 0;              // scale width of Picture4
    double V = 0;               // value of VScroll1
    double pi = 3.14159265358979323846;
};

enum class Couleur { Vert, Bleu, Jaune };
// "green", "blue", "yellow".
QString nomCouleur(Couleur c);

struct Segment {
    Couleur couleur = Couleur::Vert;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Segment&) const = default;
};

struct Superposition {
    // False when a chord or a thickness is 0 or the table would have fewer
    // than five rows: nothing is drawn (empty table, no segment).
    bool dessinable = false;
    PointTable table;               // N rows, 12 columns
    std::vector<Segment> segments;  // in drawing order
};

// The whole preview. The last tip row and the segment to the last row of
// each outline are left out; a tip row whose X cell is empty is skipped in
// the table and in the drawing. A cell that holds text other than a number
// fails with error 13, a reference row outside the tip chart with error 9.
Superposition calculeSuperposition(const EntreesSuperposition& e);

// Picture4's drawing as data: the segments of the last preview on a black
// background. The picture widget paints it.
class ImageSuperposition : public QObject {
    Q_OBJECT
public:
    const std::vector<Segment>& segments() const { return segments_; }
    void setSegments(std::vector<Segment> s);
    void efface() { setSegments({}); }

signals:
    void changed();

private:
    std::vector<Segment> segments_;
};
ImageSuperposition& imageSuperposition();

// The preview from the wizard's and the main window's fields: the shared
// wing position Marge_a_Vide takes I_MARGE_L, the table goes to the wizard's
// MSChart3 and the segments to Picture4's image. Picture4's scale width is
// the extra "ScaleWidth" of its control.
void Trace_Superposition_CDS();

} // namespace vx::cds
