/*
 * Turns the plain inputs of the forms into meshes in the shared scene store. The entry builders
 * first clear the store, keeping the camera and light named in EtatVue3D, then place millimetre
 * inputs as centimetre boxes, cylinders, lines or eight-corner solids. Build_Bloc_Aretes and
 * Build_Panneau_3D clear nothing: they add to the scene Build_Machine_3D has begun. The machine
 * scenes must normalise the gauge texts before machine() reads them. The wing builders instead
 * walk the rows of the two profile charts and join root and tip points, in a scale of their own.
 */
#include "scenes.h"

#include "view3d/primitives.h"

#include "platform/numbers.h"

#include <cmath>
#include <optional>

namespace vx::v3d {

namespace {

constexpr float kDemiPi = 1.5707963267948966f;
constexpr float kDemiTour = 3.1415927f;

const Color3 kOrangeClair{255, 192, 128};
const Color3 kOlive{128, 128, 0};
const Color3 kGris{128, 128, 128};
const Color3 kBleuCanard{0, 128, 128};
const Color3 kRouge{255, 0, 0};
const Color3 kBlanc{255, 255, 255};
const Color3 kNoir{0, 0, 0};
const Color3 kRougeAile{110, 0, 0};
const Color3 kFilAile{120, 120, 200};

// The twelve triangles of an eight-corner solid, by corner number.
constexpr int kTriangles[12][3] = {{0, 4, 5}, {0, 5, 1}, {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3},
                                   {3, 7, 4}, {3, 4, 0}, {3, 0, 1}, {3, 1, 2}, {4, 7, 6}, {4, 6, 5}};

float rond(double v) { return float(num::roundHalfEvenInt(v)); }

// Keeps "no number" apart from 0, which nombreScene() merges, so a row with an empty cell can be
// passed over instead of being drawn at the origin.
std::optional<double> cellule(const QString& text) { return num::system(text); }

// Both cells of a chart row as numbers, or nothing when either holds none.
std::optional<std::pair<double, double>> ligne(const std::vector<LigneProfil>& rows, int k) {
    // Rows count from 1; the range test also lets a caller ask for row 1 of an empty chart and get
    // nothing.
    if (k < 1 || k > int(rows.size())) return std::nullopt;
    const auto x = cellule(rows[size_t(k - 1)].X), y = cellule(rows[size_t(k - 1)].Y);
    if (!x || !y) return std::nullopt;
    return std::make_pair(*x, *y);
}

// Writes the eight corners and the twelve triangles into mesh m.
void huitCoins(Scene3D& s, int m, const Point3D (&c)[8]) {
    // Mesh m must have been created with 8 vertices and 12 faces, as the loops check no counts.
    // Corners 0 to 3 go round one end and 4 to 7 round the other in the same order, so corner k +
    // 4 lies opposite corner k.
    const Mesh3D& mesh = s.Meshes[m];
    for (int k = 0; k < 8; ++k) s.Vertices[mesh.First_Vertex + k] = c[k];
    for (int k = 0; k < 12; ++k) {
        Face3D& f = s.Faces[mesh.First_Face + k];
        // With First_Vertex 9, the first triangle {0, 4, 5} is stored as 9, 13, 14.
        f.V0 = mesh.First_Vertex + kTriangles[k][0];
        f.V1 = mesh.First_Vertex + kTriangles[k][1];
        f.V2 = mesh.First_Vertex + kTriangles[k][2];
    }
}

// The empty box at the origin that starts every machine and outline scene.
int marqueur(Scene3D& s) {
    const int m = Mesh_Box(s, {0, 0, 0});
    s.Mesh_Center_Origin(m);
    return m;
}

// One machine part: placed by the translation, then turned, then coloured.
int piece(Scene3D& s, int m, Point3D t, int axe, float angle, Color3 c) {
    // The translation is given in the axes before the turn. For the cylinders along x, the x
    // position therefore stands in the y slot, and the quarter turn about axis 3 carries it onto
    // x. Swapping the two steps would misplace every turned part.
    s.Mesh_Transform(m, Matrix_Translation(t));
    if (axe != 0) s.Mesh_Transform(m, Matrix_Rotation(axe, angle));
    s.Mesh_Set_Color(m, c, 0.5f);
    return m;
}

// The lengths of the machine, in centimetres.
struct Machine {
    float W, L, H, x1, x2, y1, y2, a;
};

Machine machine(const EntreesScene& in, double largeurMm) {
    Machine m{};
    m.W = float(largeurMm / 10);
    m.L = float(in.Machine_Longueur / 10);
    m.H = float(in.Machine_Hauteur / 10);
    // A gauge X of 100 mm gives 10 - 40 = -30, and a gauge Y of 100 mm gives 10 - 17.5 = -7.5.
    m.x1 = float(nombreScene(in.Jauge[0]) / 10 - 40);
    m.x2 = float(nombreScene(in.Jauge[1]) / 10 - 40);
    m.y1 = float(nombreScene(in.Jauge[2]) / 10 - 17.5);
    m.y2 = float(nombreScene(in.Jauge[3]) / 10 - 17.5);
    // Position 0 puts the two short cylinders at the far end of the length L, any other value 5 cm
    // before the X origin.
    m.a = in.Position_Moteur == 0 ? m.L - 40 : -45;
    return m;
}

// Parts 1 to 14; every index goes into Vue3D_Objet. Returns the wire's mesh.
int partiesMachine(Scene3D& s, EtatVue3D& e, const Machine& m) {
    const float W = m.W, L = m.L, H = m.H;
    // Stores the index and hands it back, so Vue3D_Objet follows the build and the last call can
    // serve as the return value.
    auto garde = [&](int i) { return e.Vue3D_Objet = i; };
    garde(piece(s, Mesh_Grid(s, L, W, 4, 4, kVrai), {-40, -20, -20}, 0, 0, kOrangeClair));
    garde(piece(s, Mesh_Box(s, {15, H, 2}), {m.x2, -20, -20}, 0, 0, kOlive));
    garde(piece(s, Mesh_Box(s, {15, H, 2}), {m.x1, -20, W - 17}, 0, 0, kOlive));
    garde(piece(s, Mesh_Box(s, {L, 1, 5}), {-40, -20, -20}, 0, 0, kGris));
    garde(piece(s, Mesh_Box(s, {L, 1, 5}), {-40, -20, W - 20}, 0, 0, kGris));
    garde(piece(s, Mesh_Cylinder(s, 5, 5, 16), {15, m.a, -15}, 3, -kDemiPi, kBleuCanard));
    garde(piece(s, Mesh_Cylinder(s, 1, L, 16), {15, -40, -15}, 3, -kDemiPi, kGris));
    garde(piece(s, Mesh_Cylinder(s, 5, 5, 16), {15, m.a, W - 20}, 3, -kDemiPi, kBleuCanard));
    garde(piece(s, Mesh_Cylinder(s, 1, L, 16), {15, -40, W - 20}, 3, -kDemiPi, kGris));
    // Turned about axis 2, so here the z slot carries the x position, negated: -x2 - 8 ends at x2
    // + 8, beside the upright standing at x2.
    garde(piece(s, Mesh_Cylinder(s, 5, 5, 16), {-15, H - 20, -m.x2 - 8}, 2, -kDemiPi, kBleuCanard));
    garde(piece(s, Mesh_Cylinder(s, 5, 5, 16), {W - 20, H - 20, -m.x1 - 8}, 2, -kDemiPi, kBleuCanard));
    garde(piece(s, Mesh_Box(s, {15, 2, 10}), {m.x2, H - 21, -20}, 0, 0, kOlive));
    garde(piece(s, Mesh_Box(s, {15, 2, 10}), {m.x1, H - 21, W - 25}, 0, 0, kOlive));
    const int fil = Mesh_Line(s, {m.x1 + 2, m.y1, W - 15}, {m.x2 + 2, m.y2, -15});
    s.Mesh_Set_Color(fil, kOlive, 0.5f);
    return garde(fil);
}

// The block's values in centimetres.
struct BlocCm {
    float W, BL, BW, BH, M, OX, OY, Z0;
};

BlocCm blocCm(const EntreesScene& in) {
    BlocCm b{};
    b.W = float(in.largeurMachineBloc / 10);
    b.BL = float(in.longueurBloc / 10);
    b.BW = float(in.largeurBloc / 10);
    b.BH = float(in.hauteurBloc / 10);
    b.M = float(in.margeHorizontale / 10);
    b.OX = float(in.decalageBlocDessus / 10);
    b.OY = float(in.decalageBlocFace / 10);
    // Sets the block back from the high-z side by the margin. With W = 100, BW = 60 and M = 5, Z0
    // is 15 and the block ends at 75, 5 short of the machine's edge at W - 20 = 80.
    b.Z0 = b.W - b.BW - b.M - 20;
    return b;
}

} // namespace

double nombreScene(const QString& text) { return num::system(text).value_or(0.0); }

void normaliseJauge(EntreesScene& in) {
    for (size_t i = 0; i < in.Jauge.size(); ++i) {
        QString& t = in.Jauge[i];
        if (num::system(t)) continue;
        t = num::general(num::leading(t));
        // Set here but never cleared, so a flag left from an earlier build on the same inputs
        // stays true.
        in.JaugeReecrite[i] = true;
    }
}

void Set_Mode_Rendu(Scene3D& s, const EtatVue3D& e, Style style) {
    const int c = e.Vue3D_Camera;
    // A camera index outside the table is ignored, and the scene keeps its previous mode.
    if (c < 0 || c > kDernierIndex) return;
    Camera3D& cam = s.Cameras[c];
    if (style == Style::Surface) {
        cam.Render_Mode = 5;
        cam.Specular = kVrai;
    } else {
        // Specular is left as it was for these two styles.
        cam.Render_Mode = style == Style::Filaire ? 1 : 3;
    }
}

int Build_Machine_3D(Scene3D& s, EtatVue3D& e, EntreesScene& in, int panneau) {
    s.Scene_Clear(0, e.Vue3D_Camera, e.Vue3D_Lumiere);
    // Must come before machine(), where nombreScene() would read a text that is not wholly a
    // number as 0 instead of its leading number.
    normaliseJauge(in);
    const BlocCm b = blocCm(in);
    const Machine m = machine(in, in.largeurMachineBloc);

    e.Vue3D_Objet = marqueur(s);
    // Scene entry 2 shows the block without the machine, and so without the red support either.
    if (in.sceneCochee != 2) {
        partiesMachine(s, e, m);
        // The support fills the gap under a raised block: with OY = 5 it spans y = -19 to -14,
        // where the solid block begins. A zero offset leaves no gap to fill.
        if (b.OY > 0)
            e.Vue3D_Objet = piece(s, Mesh_Box(s, {b.BL + b.OX, b.OY, b.BW}), {-40, -19, b.Z0}, 0, 0, kRouge);
    }
    if (panneau == 0) {
        e.Vue3D_Objet = piece(s, Mesh_Box(s, {b.BL, b.BH, b.BW}), {b.OX - 40, b.OY - 19, b.Z0}, 0, 0, kBlanc);
    } else {
        Build_Bloc_Aretes(s, e, in);
        // The panel's length along z is a whole number of centimetres, while its centring in the
        // block uses the unrounded width.
        const int pw = int(num::roundHalfEvenInt(in.largeurPanneau / 10));
        e.Vue3D_Objet = Build_Panneau_3D(s, e, in, pw, float(in.epaisseurEmplanture / 10),
                                         float(in.epaisseurSaumon / 10), float(in.cordeEmplanture / 10),
                                         float(in.cordeSaumon / 10), b.W, b.BH);
    }
    Set_Mode_Rendu(s, e, in.style);
    return e.Vue3D_Objet;
}

int Carte_Machine(Scene3D& s, EtatVue3D& e, EntreesScene& in, const SourisScene& souris) {
    s.Scene_Clear(0, e.Vue3D_Camera, e.Vue3D_Lumiere);
    normaliseJauge(in);
    const Machine m = machine(in, in.Machine_Largeur);
    e.Vue3D_Objet = marqueur(s);
    const int fil = partiesMachine(s, e, m);
    Set_Mode_Rendu(s, e, in.styleApercu == 0 ? Style::Surface : in.styleApercu == 1 ? Style::Filaire : Style::Transparent);
    // Called last, once the meshes and the render mode are in place. With a handler given, no
    // redraw flag is set here.
    if (souris) souris(1, 0, 67, 72);
    else e.Vue3D_Redessine = kVrai;
    return fil;
}

void Build_Bloc_Aretes(Scene3D& s, EtatVue3D& e, const EntreesScene& in) {
    const BlocCm b = blocCm(in);
    const float x0 = b.OX - 40, y0 = b.OY - 17.5f, z0 = b.Z0;
    const float x1 = x0 + b.BL, y1 = y0 + b.BH, z1 = z0 + b.BW;
    const Point3D aretes[12][2] = {
        {{x0, y0, z0}, {x0, y1, z0}}, {{x1, y0, z0}, {x1, y1, z0}}, {{x0, y1, z0}, {x1, y1, z0}},
        {{x0, y0, z0}, {x1, y0, z0}}, {{x0, y0, z1}, {x0, y1, z1}}, {{x1, y0, z1}, {x1, y1, z1}},
        {{x0, y1, z1}, {x1, y1, z1}}, {{x0, y0, z1}, {x1, y0, z1}}, {{x0, y1, z0}, {x0, y1, z1}},
        {{x1, y1, z0}, {x1, y1, z1}}, {{x0, y0, z0}, {x0, y0, z1}}, {{x1, y0, z0}, {x1, y0, z1}},
    };
    // Each edge is a mesh of its own, so Vue3D_Objet ends on the twelfth.
    for (const auto& a : aretes) {
        const int m = Mesh_Line(s, a[0], a[1]);
        s.Mesh_Set_Color(m, kBlanc, 0.5f);
        e.Vue3D_Objet = m;
    }
}

int Build_Panneau_3D(Scene3D& s, EtatVue3D& e, const EntreesScene& in, int pw, float rt, float tt, float rc,
                     float tc, float /*w*/, float /*bh*/) {
    const BlocCm b = blocCm(in);
    const double rcMm = in.cordeEmplanture, tcMm = in.cordeSaumon;
    // Places the tip's low-x edge so that its high-x edge falls short of the root's by the sweep.
    // With chords 200 and 150 and sweep 30, dX is 2 cm: the tip runs from 2 to 17 against the
    // root's 0 to 20.
    const float dX = float((rcMm - tcMm - in.fleche) / 10);
    const float dY = float((in.yFinEntier - in.decalageAileFace) / 10);
    const float XA = float(in.decalageAileDessus / 10 - 40);
    const float YA = float(in.decalageAileFace / 10 - 18);
    const float S = float(in.largeurPanneau);
    const float zs = b.Z0 + (b.BW - S / 10) / 2;
    const float PW = float(pw);
    const bool droite = in.coteAile == 1;

    int dernier = 0;
    const int pieces = in.demiPanneaux ? 2 : 1;
    for (int i = 0; i < pieces; ++i) {
        const int m = s.Mesh_Create(8, 12);
        // Index 0 means the store has no room; the panels already built stay.
        if (m == 0) break;
        // The second half has its root at the opposite local end, because the half turn below
        // reverses z; both roots then finish at the same end of the block.
        const bool racineEnW = (i == 0 && droite) || (i == 1 && !droite);
        const float zr = racineEnW ? PW : 0, zt = racineEnW ? 0 : PW;
        // The root and tip rectangles, each four corners (low x, low y),
        // (high x, low y), (high x, high y), (low x, high y).
        const Point3D racine[4] = {{0, 0, zr}, {rc, 0, zr}, {rc, rt, zr}, {0, rt, zr}};
        const Point3D saumon[4] = {{dX, dY, zt}, {dX + tc, dY, zt}, {dX + tc, dY + tt, zt}, {dX, dY + tt, zt}};
        // huitCoins() gets the z = 0 end first whichever profile lies there, which keeps the
        // triangles' winding the same for left and right wings.
        const Point3D* bas = zr == 0 ? racine : saumon;    // the end at local z = 0
        const Point3D* haut = zr == 0 ? saumon : racine;   // the end at z = PW
        const Point3D c[8] = {bas[0], bas[1], bas[2], bas[3], haut[0], haut[1], haut[2], haut[3]};
        huitCoins(s, m, c);
        if (i == 0) {
            s.Mesh_Transform(m, Matrix_Translation({XA, YA, zs}));
        } else {
            // The turned half hangs below yb. For dY >= 0 its root starts 1 cm under the first
            // half. For dY = -2 its root top is at YA - 6 and its tip top at YA - 4, clear of the
            // first tip's underside at YA - 2.
            const float yb = dY >= 0 ? YA - 1 : YA + 3 * dY;
            // The half turn about x sends z from 0..PW to -PW..0, which is why the translation
            // that follows adds PW.
            s.Mesh_Transform(m, Matrix_Rotation(1, kDemiTour));
            s.Mesh_Transform(m, Matrix_Translation({XA, yb, zs + PW}));
        }
        s.Mesh_Set_Color(m, kNoir, 1);
        Set_Mode_Rendu(s, e, in.style);
        dernier = m;
    }
    return dernier;
}

int Build_Aile_3D(Scene3D& s, EtatVue3D& e, EntreesScene& in, int moities, const std::atomic<bool>* annule) {
    // A build cancelled before it starts leaves the scene that replaced it.
    if (annule && annule->load()) return 0;
    s.Scene_Clear(0, e.Vue3D_Camera, e.Vue3D_Lumiere);
    const double rc = in.cordeEmplanture, tc = in.cordeSaumon;
    const double rt = in.epaisseurEmplanture, tt = in.epaisseurSaumon;
    const double F = in.fleche, S = in.largeurPanneau;

    // Also guards the divisions by rc and by q below.
    if (rc == 0 || tc == 0) {
        // No wing to show: the view's marker alone, an empty segment.
        const int m = s.Mesh_Create(8, 12);
        if (m != 0) {
            const Point3D c[8] = {};
            huitCoins(s, m, c);
            s.Mesh_Set_Color(m, kRougeAile, 0.9f);
        }
        in.tagFleche = QStringLiteral("0");
        return 0;
    }

    // Scales chart values to the view. Chords 200 and 100 with sweep 40 give a = 50, d = 25 and sf
    // = 10, so an X cell of 1 lands at 50 on the root and 35 on the tip.
    const double a = rond(rc / 4), b = rond(5 * rt / 4), d = rond(tc / 4), ee = rond(5 * tt / 4);
    const double sf = rond(F * tc / (2 * rc));
    const double q = rc / tc;
    // The tip points keep x and z; their y is the half's.
    auto pointRacine = [&](std::pair<double, double> p) { return Point3D{float(a * p.first), 0, float(b * p.second)}; };
    auto pointSaumon = [&](std::pair<double, double> p) {
        return Point3D{float(sf + d * p.first), 0, float(ee * p.second / q)};
    };
    // Starting the previous and current points together on row 1 is what leaves the first segment
    // without area.
    const auto r1 = ligne(in.Emplanture, 1), t1 = ligne(in.Saumon, 1);
    Point3D racinePrec = pointRacine(r1.value_or(std::make_pair(0.0, 0.0)));
    Point3D saumonPrec = pointSaumon(t1.value_or(std::make_pair(0.0, 0.0)));
    Point3D racine = racinePrec, saumon = saumonPrec;

    const int lignesRacine = int(in.Emplanture.size()), lignesSaumon = int(in.Saumon.size());
    int dernier = 0;
    bool fin = false;
    for (int moitie = 1; moitie <= moities && !fin; ++moitie) {
        // The root lies at y = 0 and the tips at a quarter of the panel width on either side, the
        // negative side first.
        const float h = float(moitie == 1 ? -S / 4 : S / 4);
        for (int k = 1; k <= lignesRacine; ++k) {
            // A row without two numbers keeps the last point, as does the tip once its chart has
            // run out of rows; tip rows beyond the root's count are not used.
            if (const auto r = ligne(in.Emplanture, k)) racine = pointRacine(*r);
            if (k <= lignesSaumon)
                if (const auto t = ligne(in.Saumon, k)) saumon = pointSaumon(*t);
            const int m = s.Mesh_Create(8, 12);
            // With 12 faces a segment and 10000 usable faces, at most 833 segments fit. A longer
            // build stops here and keeps what it has.
            if (m == 0) {
                fin = true;
                break;
            }
            const Point3D tp{saumonPrec.X, h, saumonPrec.Z}, tc2{saumon.X, h, saumon.Z};
            // Corners are doubled to make a solid of no thickness: four triangles have area, two
            // for each winding, so the strip has a face on both sides; the other eight collapse.
            const Point3D c[8] = {racinePrec, racine, racine, racinePrec, tp, tc2, tc2, tp};
            huitCoins(s, m, c);
            // These carry over into the second half, whose first segment therefore joins the last
            // row back to row 1.
            racinePrec = racine;
            saumonPrec = saumon;
            s.Mesh_Set_Color(m, kRougeAile, 0.9f);
            dernier = m;
            // Tested after the segment is complete, so cancelling never leaves a half-written
            // mesh.
            if (annule && annule->load()) {
                fin = true;
                break;
            }
        }
    }
    in.tagFleche = QStringLiteral("0");
    return dernier;
}

void Build_Contour_Aile(Scene3D& s, EtatVue3D& e, const EntreesScene& in) {
    const double rc = in.cordeEmplanture, tc = in.cordeSaumon;
    const double F = in.fleche, S = in.largeurPanneau;
    const double dZ = in.yFinEntier - in.decalageAileFace;
    s.Scene_Clear(0, e.Vue3D_Camera, e.Vue3D_Lumiere);
    marqueur(s);
    if (rc != 0 && tc != 0) {
        const double q = rc / tc;
        const int lignesRacine = int(in.Emplanture.size()), lignesSaumon = int(in.Saumon.size());
        Point3D R{}, T{};
        // Stops before the last row: five root rows give four lines.
        for (int k = 1; k < lignesRacine; ++k) {
            if (const auto r = ligne(in.Emplanture, k))
                R = {float(50 * r->first), 0, float(50 * r->second)};
            // The tip is shrunk by the chord ratio, sweep included. With q = 2, F = 20 and an X
            // cell of 1, the root is at 50 and the tip at (50 + 20) / 2 = 35.
            if (k < lignesSaumon)
                if (const auto t = ligne(in.Saumon, k))
                    T = {float((50 * t->first + F) / q), float(S / 4), float((50 * t->second + dZ / 2) / q)};
            const int l = Mesh_Line(s, R, T);
            s.Mesh_Set_Color(l, kFilAile, 0.5f);
            e.Vue3D_Objet = l;
            // The mirrored wire shares the root point and only changes the sign of the tip's y.
            if (in.sceneCochee == 4) {
                const int l2 = Mesh_Line(s, R, {T.X, float(-S / 4), T.Z});
                s.Mesh_Set_Color(l2, kFilAile, 0.5f);
                e.Vue3D_Objet = l2;
            }
        }
    }
    // Requested even with a zero chord, since the scene has been cleared by then.
    e.Vue3D_Redessine = kVrai;
}

} // namespace vx::v3d
