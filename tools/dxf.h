#pragma once
// Drawings in the ASCII DXF format turned into a profile point file.
//
// The reader keeps the plane geometry of the entities POINT, LINE, ARC,
// CIRCLE, TEXT, POLYLINE (with its VERTEX entities up to SEQEND),
// LWPOLYLINE, SPLINE (evaluated to a polyline), 3DFACE and SOLID, one table
// per kind, the layers and the extents; lengths in ten-thousandths of a
// drawing unit (32-bit), angles in radians (single precision). The blocks of
// the section BLOCKS are placed where the INSERT entities put them. The
// conversion joins the entities into outlines, takes among those that can be
// an airfoil the one of largest extent along X (or the one chosen) and
// writes it normalised to its own chord.
//
// Both are pure functions over bytes and data: the messages go to a sink,
// the arcs of bulged polyline segments through the helper object's Bulge2IJ.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vx::tools {

struct Dxf_Point {
    std::int32_t Calque = 0, X = 0, Y = 0;
    QString Nom;   // the handle, else "line N" (Dxf_Ecartee::nom)
};
struct Dxf_Ligne {
    std::int32_t Calque = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QString Nom;   // the handle, else "line N" (Dxf_Ecartee::nom)
};
struct Dxf_Arc {
    std::int32_t Calque = 0, X = 0, Y = 0, Rayon = 0;
    float Angle_Debut = 0, Angle_Fin = 0;
    QString Nom;
};
struct Dxf_Cercle {
    std::int32_t Calque = 0, X = 0, Y = 0, Rayon = 0;
    QString Nom;   // the handle, else "line N" (Dxf_Ecartee::nom)
};
struct Dxf_Texte {
    std::int32_t Calque = 0, X = 0, Y = 0;
    QString Texte;
};
struct Dxf_Polyligne {
    std::int32_t Calque = 0;
    bool Fermee = false;
    bool Spline = false;   // a SPLINE, its vertices along the curve
    std::int32_t Premier_Vertex = 0, Dernier_Vertex = 0;
    QString Nom;
};
struct Dxf_Vertex {
    std::int32_t Calque = 0, X = 0, Y = 0;
    float Bulge = 0;
};
struct Dxf_Face {
    std::int32_t Calque = 0, Dernier_Coin = 0;
    std::int32_t Coin_X[4] = {0, 0, 0, 0};
    std::int32_t Coin_Y[4] = {0, 0, 0, 0};
    QString Nom;
};
struct Dxf_Calque {
    QString Nom;
    std::uint32_t Couleur = 0;   // red in the lowest byte, then green, then blue
    bool Visible = true;
    bool Marque = true;
};

// An entity passed over: its handle (code 5, empty when it has none), the
// line of its name and why: `cle` names the reason (its key in the section
// "Messages" of the language files), `valeur` the value at fault as written.
struct Dxf_Ecartee {
    QString handle;
    int ligne = 0;
    QString cle;
    QString valeur;
    // The handle, or "line N" for an entity without one (stable, for records).
    QString nom() const;
    // The handle, or the line in the user's language.
    QString nomAffiche() const;
    // Why it was passed over, in the user's language.
    QString raison() const;
};

// What a drawing holds once read. LWPOLYLINE entities are read as polylines. The extents are kept in 64 bits (a circle
// near the edge of the coordinate range reaches beyond it).
struct Dxf_Dessin {
    std::vector<Dxf_Point> Points;
    std::vector<Dxf_Ligne> Lignes;
    std::vector<Dxf_Arc> Arcs;
    std::vector<Dxf_Cercle> Cercles;
    std::vector<Dxf_Texte> Textes;
    std::vector<Dxf_Polyligne> Polylignes;
    std::vector<Dxf_Vertex> Vertex;
    std::vector<Dxf_Face> Faces;
    std::vector<Dxf_Calque> Calques;   // the layers in use (Dxf_Nb_Calques of them)
    int Taille_Calques = 16;           // the layer table's size: 16, growing by 10
    std::int64_t Min_X = 0, Min_Y = 0, Max_X = 0, Max_Y = 0;
    bool Premier_Point = true;
    std::vector<Dxf_Ecartee> Ecartees;   // the entities passed over, in file order
    // The entity kinds the reader does not turn into geometry (ELLIPSE,
    // HATCH...), with how many of them the drawing holds (those of the blocks
    // once per placement).
    std::map<QString, int> Ignorees;
    // The entities kept (vertices are part of their polyline).
    int entitesLues() const;
};

// The helper object's Bulge2IJ (platform/ibits.h); it throws vx::VxError
// when the arc does not fit.
using Bulge2IJFn = std::function<void(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, float Bulge,
                                      std::int32_t& I, std::int32_t& J, std::int32_t& R, float& AlphaFrom,
                                      float& AlphaTo)>;

// A drawing that cannot be read: the line (from 1) and what is wrong there.
struct Dxf_Erreur {
    int ligne = 0;
    QString message;
};

struct Dxf_Lecture {
    Dxf_Dessin dessin;
    std::optional<Dxf_Erreur> erreur;   // set: the drawing must not be converted
};

// The fixed colour of layer index `i` (black beyond the first sixteen).
std::uint32_t couleurCalque(int i);

// Dxf_Coord: the number of a value text (leading-number rule, "." decimal
// point) times 10000, plus 0.5, rounded half to even. nullopt when the
// result is not a finite number within the 32-bit range.
std::optional<std::int32_t> Dxf_Coord(const QString& value);

// Reads the drawing's bytes (lines ended by CR LF, LF or CR; nothing after
// the pair (0, EOF) is read). The messages "File Error: " (once, a file that
// ends after a group-code line) and "Unkown section found " + name (once per
// name; the section is then skipped to its ENDSEC) go to `message`. A
// group-code line that is not a whole number stops the reading with `erreur`
// set. An entity holding a coordinate outside the 32-bit range or a number
// that is not finite, and a polyline with a bulge that cannot be an arc, are
// passed over (Ecartees) and the reading goes on. Arc angles are taken modulo
// 360 degrees; a bulge whose arc lies within the polyline's tolerance of its
// chord is read as 0.
Dxf_Lecture Dxf_Lire_Sections(const QByteArray& bytes, const std::function<void(const QString&)>& message,
                              const Bulge2IJFn& bulge2IJ);

// The conversion of a drawing into the lines of a profile file.
struct Dxf_Conversion {
    float Facteur = 1;                     // Dxf_Facteur: the frame the outlines are joined in
    std::int32_t Decalage_X = 0, Decalage_Y = 0;
    struct Point {
        double x = 0, y = 0;
    };
    // What an outline is made of: one entity of a kind, or pieces joined
    // end to end (Contour).
    enum class Genre { Points, Ligne, Arc, Cercle, Polyligne, Face, Contour, Spline };
    // Why an outline cannot be an airfoil.
    enum class Refus {
        Aucun,       // it can be one
        Point,       // all its points in one place
        Ligne,       // no area: its points on one line
        Cadre,       // a closed outline of 4 or 5 points, its sides at right angles
        Cercle,      // closed, every point at one distance from a centre (1 %)
        Arc,         // the same, open
        Court,       // fewer than 8 points
    };
    // An outline that can be an airfoil, as the user can choose it.
    struct Candidat {
        QString nom;                       // the entity it starts with (nom())
        Genre genre = Genre::Points;
        bool ferme = false;
        bool retourne = false;             // its leading edge was on the right
        double etendueX = 0, etendueY = 0; // in drawing units
        // The profile: chord 1, leading edge at (0, 0), Y up; a closed
        // outline starts and ends at its point of largest X, and both kinds
        // run first along the upper side; no two identical lines in a row.
        std::vector<Point> points;
        QByteArray texte;                  // the profile file's bytes
        // « polyligne de 160 points, 200 mm »: kind, points, extent along X.
        QString affiche() const;
    };
    // The outlines that can be an airfoil, the largest along X first.
    std::vector<Candidat> candidats;
    int choisi = -1;                       // the one taken (index in candidats), -1: none
    int contours = 0;                      // the outlines found
    // The outlines that cannot be one, by reason (what the drawing holds
    // when no candidate is left); `courts` counts the points of the short ones.
    std::map<Refus, int> refusees;
    std::vector<int> courts;
    // The outline taken, as in `candidats[choisi]` (empty when none).
    std::vector<Point> points;
    QString contour;
    bool ferme = false;
    bool retourne = false;
    Genre genre = Genre::Points;
    double etendueX = 0, etendueY = 0;
    QByteArray texte;
    // Takes candidate `i` (from 0) as the profile.
    void choisir(int i);
    // The outline taken as the user can see it (Candidat::affiche).
    QString contourAffiche() const;
    // What the drawing holds instead of an airfoil, in the user's language:
    // « un cercle, une ligne ».
    QString contenuAffiche() const;
    // The profile file's lines, without their line ends.
    QStringList lignes() const;
};
// The conversion: every visible entity turned into points, the pieces that
// meet end to end joined into outlines (a closed polyline, circle or face is
// an outline of its own; POINT entities alone make one outline in their
// order), each outline judged (Refus), and the candidate `choix` (from 0,
// the largest along X first) taken when there is one: normalised to its own
// chord, mirrored along X when its leading edge (the rounded, thicker end)
// lies on the right.
Dxf_Conversion Dxf_Vers_Dat(const Dxf_Dessin& d, const Bulge2IJFn& bulge2IJ, int choix = 0);

// The kinds the reader ignored, one line each: « 3 entités ELLIPSE ignorées ».
QStringList ignoreesAffichees(const Dxf_Dessin& d);

// The profile file of a drawing: its folder, its file name up to the first
// "." and ".dat" (aile.essai.dxf gives aile.dat).
QString cheminDatDxf(const QString& drawing);

} // namespace vx::tools
