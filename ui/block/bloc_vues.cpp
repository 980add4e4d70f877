/*
 * Draws the block form's top, front and section views and handles the controls that act on them.
 * For each view a reader collects the boxes in a struct, a builder turns it into a point table,
 * and a Trace routine hands the table to the chart. The placement fields are read, not computed,
 * so the Calcul routines have to run first for a drawing to match the inputs. Trace_Vues picks the
 * view named by Graphique_Courant, and installeVues hooks it to the placement's redraw call. The
 * front view also writes the rounded tip height that the section view reads.
 */
#include "bloc_vues.h"
#include "app/wingfields.h"

#include "bloc_model.h"
#include "bloc_placement.h"
#include "placement.h"

#include "core/config.h"
#include "core/formmodel.h"
#include "core/globals.h"
#include "geometry/cutfields.h"
#include "geometry/extents.h"
#include "geometry/profilechart.h"
#include "platform/numbers.h"
#include "platform/safestate.h"

#include <QCoreApplication>
#include <QObject>
#include <cmath>
#include <exception>

namespace vx::bloc {

namespace {

FormModel& mainForm() { return form(QStringLiteral("Main")); }

// A box as a number: the comma notation, else the number it begins with.
double nombre(const Control& c) {
    // Unlike the lenient reading of the placement routines, this keeps decimals after a comma:
    // "100,6" gives 100.6. A text such as "12abc" falls back to 12, so a half-typed entry can
    // still be drawn.
    if (const auto v = num::system(c.text())) return *v;
    return num::leading(c.text());
}
double nombre(Bloc& b, const char* box) { return nombre(b.box(QString::fromLatin1(box))); }
double nombre(Bloc& b, Champ c) { return nombre(b.champ(c)); }

double nombrePi() {
    if (IBits* bits = g().Lib_Bits) {
        bool ok = false;
        const double pi = bits->NombrePi().toDouble(&ok);
        if (ok) return pi;
    }
    return 4 * std::atan(1.0);
}

// Each series takes two neighbouring columns, X then Y: series 3 uses columns 5 and 6.
void point(PointTable& t, int row, int serie, double x, double y) {
    t.setNumber(row, 2 * serie - 1, x);
    t.setNumber(row, 2 * serie, y);
}

// A profile chart's cell as the section reads it: empty reads 0.
double cellule(const PointTable& t, int row, int column) {
    // Tests for an empty cell first, so that a gap in the profile gives 0 instead of being read as
    // a number.
    if (t.at(row, column).isEmpty()) return 0;
    return t.number(row, column);
}

std::function<void()>& choix3D() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& elargir2D() {
    static std::function<void()> hook;
    return hook;
}

const QString kVisible = QStringLiteral("Visible");

// The handlers of the check boxes that act on the views.
class VuesController : public QObject {
public:
    // The form is the parent, so the controller and its connections go when the form is destroyed.
    // The object name is what installeVues searches for.
    explicit VuesController(FormModel& f) : QObject(&f) {
        setObjectName(QStringLiteral("VuesController"));
        connect(&f[QStringLiteral("Check1")], &Control::valueChanged, this,
                [] { safety::runHandler([] { Check1_Click(); }); });
        connect(&f[QStringLiteral("Check2")], &Control::valueChanged, this,
                [] { safety::runHandler([] { Check2_Click(); }); });
    }
};

} // namespace

// ---- Top view ------------------------------------------------------------------

PointTable grilleVueDessus(const EntreesVueDessus& e) {
    PointTable t = GraphiqueBloc::grilleVide(5);
    // Columns 1 to 10 start at 0 because some series set fewer than five rows; their remaining
    // points then lie at the origin. Series 6, in columns 11 and 12, gets all its rows from its
    // own loop below.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 10; ++c) t.setNumber(r, c, 0);
    // The panel is centred in the block: with a left margin of 50, a block 800 wide and a span of
    // 700 it runs from 100 to 800.
    const double x0 = e.m + (e.bw - e.s) / 2;
    // Series 1, the panel's plan outline.
    point(t, 1, 1, x0, e.X_BdF_Panneau0);
    point(t, 2, 1, x0 + e.s, e.X_BdF_PanneauW);
    point(t, 3, 1, x0 + e.s, e.X_BA_PanneauW);
    point(t, 4, 1, x0, e.X_BA_Panneau0);
    point(t, 5, 1, x0, e.X_BdF_Panneau0);
    // Series 2, the block, closed on its first corner.
    point(t, 1, 2, e.m, e.B0);
    point(t, 2, 2, e.m + e.bw, e.B0);
    point(t, 3, 2, e.m + e.bw, e.B0 + e.bl);
    point(t, 4, 2, e.m, e.B0 + e.bl);
    point(t, 5, 2, e.m, e.B0);
    // Series 3 and 4, the wire lines from side 0 to side W and back.
    point(t, 1, 3, 0, e.X_BA_Cote0);
    point(t, 2, 3, e.W, e.X_BA_CoteW);
    point(t, 3, 3, 0, e.X_BA_Cote0);
    point(t, 1, 4, 0, e.X_BdF_Cote0);
    point(t, 2, 4, e.W, e.X_BdF_CoteW);
    point(t, 3, 4, 0, e.X_BdF_Cote0);
    // Series 5 and 6, the machine sides.
    point(t, 2, 5, 0, e.L);
    for (int r = 1; r <= 5; ++r) point(t, r, 6, e.W, (r == 2 || r == 5) ? e.L : 0);
    return t;
}

EntreesVueDessus lisVueDessus() {
    Bloc b;
    EntreesVueDessus e;
    e.W = nombre(b, "Text3");
    // The machine length comes from the configuration, as it has no box among those read here.
    e.L = config().Machine_Longueur;
    e.m = nombre(b, "Text1");
    e.bw = nombre(b, "Text4");
    e.bl = nombre(b, "Text11");
    e.s = nombre(b, "Text10");
    e.B0 = nombre(b, "Text12");
    e.X_BA_Cote0 = nombre(b, Champ::X_BA_Cote0);
    e.X_BA_CoteW = nombre(b, Champ::X_BA_CoteW);
    e.X_BdF_Cote0 = nombre(b, Champ::X_BdF_Cote0);
    e.X_BdF_CoteW = nombre(b, Champ::X_BdF_CoteW);
    e.X_BdF_Panneau0 = nombre(b, Champ::X_BdF_Panneau0);
    e.X_BA_Panneau0 = nombre(b, Champ::X_BA_Panneau0);
    e.X_BdF_PanneauW = nombre(b, Champ::X_BdF_PanneauW);
    e.X_BA_PanneauW = nombre(b, Champ::X_BA_PanneauW);
    return e;
}

// ---- Front view ----------------------------------------------------------------

VueFace grilleVueFace(const EntreesVueFace& e) {
    VueFace v;
    PointTable& t = v.grille;
    // The closed outlines use separate rows: towers 1 to 10, block 11 to 15, panel 16 to 20. The
    // wire lines use rows 1 and 2 of their own columns.
    t = GraphiqueBloc::grilleVide(20);
    // Each tower is drawn 10 wide, from 0 and from W. Everything that lies along the wire is
    // shifted by the same 10, so the plane z = 0 is drawn at 10 and z = W at W + 10; a change to
    // the tower width has to reach all these shifts.
    const double W = e.W, H = e.H;
    // Series 1, the towers joined by the base.
    const double tours[10][2] = {{0, 0}, {10, 0}, {10, H}, {0, H}, {0, 0},
                                 {W, 0}, {W + 10, 0}, {W + 10, H}, {W, H}, {W, 0}};
    for (int r = 0; r < 10; ++r) point(t, r + 1, 1, tours[r][0], tours[r][1]);
    // Series 2, the block, closed on its first corner.
    const double g0 = e.m + 10, g1 = e.m + e.bw + 10;
    point(t, 11, 2, g0, e.Bz);
    point(t, 12, 2, g1, e.Bz);
    point(t, 13, 2, g1, e.Bz + e.bh);
    point(t, 14, 2, g0, e.Bz + e.bh);
    point(t, 15, 2, g0, e.Bz);
    // Series 3, the panel with the same shift as the block.
    const double x0 = e.m + (e.bw - e.s) / 2 + 10;
    const double x1 = x0 + e.s;
    const double a = angleDiedre(e.d, nombrePi());
    // The tip's bottom follows from the root's bottom and the slope over the span: with Wz = 30, a
    // span of 500 and a tangent of 0.02 it lies at 30 - 10 = 20. It is returned with the grid
    // because Trace_Vue_Face stores it.
    v.Yr = e.Wz - e.s * std::tan(a);
    // On a left wing the tip is at the low end x0 and the root at x1; on a right wing they change
    // places, each with its own thickness.
    if (e.gauche) {
        point(t, 16, 3, x0, v.Yr);
        point(t, 17, 3, x1, e.Wz);
        point(t, 18, 3, x1, e.Wz + e.er);
        point(t, 19, 3, x0, v.Yr + e.et);
        point(t, 20, 3, x0, v.Yr);
    } else {
        point(t, 16, 3, x0, e.Wz);
        point(t, 17, 3, x1, v.Yr);
        point(t, 18, 3, x1, v.Yr + e.et);
        point(t, 19, 3, x0, e.Wz + e.er);
        point(t, 20, 3, x0, e.Wz);
    }
    // Series 4 and 5, the upper and lower wire lines.
    point(t, 1, 4, 10, e.Y_Haut_Cote0);
    point(t, 2, 4, W + 10, e.Y_Haut_CoteW);
    point(t, 1, 5, 10, e.Y_Bas_Cote0);
    point(t, 2, 5, W + 10, e.Y_Bas_CoteW);
    return v;
}

EntreesVueFace lisVueFace() {
    Bloc b;
    EntreesVueFace e;
    e.W = nombre(b, "Text3");
    e.H = config().Machine_Hauteur;
    e.m = nombre(b, "Text1");
    e.bw = nombre(b, "Text4");
    e.bh = nombre(b, "Text5");
    e.s = nombre(b, "Text10");
    // Bz, the bottom of the block, is the Marge_Basse box, and Wz, the bottom of the root, is the
    // Marge_Haute box.
    e.Bz = nombre(b, "Text26");
    e.Wz = nombre(b, "Text18");
    e.er = nombre(b, "Text7");
    e.et = nombre(b, "Text9");
    e.d = nombre(b, "Text17");
    e.gauche = b.aileGauche();
    e.Y_Haut_Cote0 = nombre(b, Champ::Y_Haut_Cote0);
    e.Y_Haut_CoteW = nombre(b, Champ::Y_Haut_CoteW);
    e.Y_Bas_Cote0 = nombre(b, Champ::Y_Bas_Cote0);
    e.Y_Bas_CoteW = nombre(b, Champ::Y_Bas_CoteW);
    return e;
}

// ---- Section view --------------------------------------------------------------

bool sectionDessinable(const EntreesProfils& e) { return e.cr != 0 && e.ct != 0 && e.er != 0 && e.et != 0; }

PointTable grilleBlocSection(const EntreesProfils& e) {
    const int Nr = e.racine.rowCount(), Nt = e.saumon.rowCount();
    // The grid is as long as the longer profile, so both fit.
    PointTable t = GraphiqueBloc::grilleVide(Nr < Nt ? Nt : Nr);
    // Lengths are in root chords and heights in the units of the root chart. A block 600 long with
    // a root chord of 300 becomes 2 long; a block 100 high with a root 30 thick and 0.12 high in
    // the chart becomes 0.4 high.
    const double Lb = e.bl / e.cr;
    const double hb = e.bh * (e.maxY - e.minY) / e.er;
    point(t, 1, 2, 0, 0);
    point(t, 2, 2, Lb, 0);
    point(t, 3, 2, Lb, hb);
    point(t, 4, 2, 0, hb);
    for (int r = 15; r <= Nr; ++r) point(t, r, 2, 0, 0);
    return t;
}

void ajouteProfilsSection(PointTable& t, const EntreesProfils& e) {
    // These ratios bring the tip profile to the root's scale: a tip chord of 100 on a root chord
    // of 200 is drawn half as long.
    const double kc = e.ct / e.cr, ke = e.et / e.er;
    const double E = e.bl + e.B0;
    // Distances run backwards from the far end E of the block. With E = 650, a root chord of 200
    // and a trailing edge at 100, the leading edge is at 300, so the profile starts (650 - 300) /
    // 200 = 1.75 chords from the drawing's origin.
    const double gr = (E - (e.cr + e.TEr)) / e.cr;
    // The division by the tip chord and the product with kc amount to a division by the root
    // chord, so both offsets share one unit.
    const double gt = ((E - (e.ct + e.TEt)) / e.ct) * kc;
    const double hauteur = e.maxY - e.minY;
    const double sy = hauteur / e.er;
    // Subtracting dz lifts the wing by its height above the block's bottom. With Bz = 10, Wz = 20
    // and a scale of 0.004, dz is -0.04 and the profile goes up by 0.04.
    const double dz = (e.Bz - e.Wz) * sy;
    const double y0 = std::fabs(e.minY);
    // The rise of the tip end, in the root chart's units like every other height.
    const double rise = (e.Yf - e.Wz) * hauteur / e.er;
    for (int i = 1; i <= e.racine.rowCount(); ++i) {
        const double x = cellule(e.racine, i, 1);
        const double y = cellule(e.racine, i, 2);
        point(t, i, 1, gr + x, geometry::rd(y - dz + y0));
    }
    for (int i = 1; i <= e.saumon.rowCount() - 1; ++i) {
        // A tip row without an X is skipped and its cells stay as the grid was made, whereas an
        // empty root cell is drawn as 0.
        if (e.saumon.at(i, 1).isEmpty()) continue;
        const double x = e.saumon.number(i, 1);
        const double y = e.saumon.number(i, 2);
        point(t, i, 3, gt + kc * x, geometry::rd(y * ke - dz + y0 + rise / 2));
    }
}

EntreesProfils lisProfils() {
    Bloc b;
    FormModel& m = mainForm();
    EntreesProfils e;
    e.racine = rootChart().chartData();
    e.saumon = tipChart().chartData();
    e.cr = nombre(m[QStringLiteral("Text2")]);
    e.ct = nombre(m[QStringLiteral("Text3")]);
    e.er = nombre(m[QStringLiteral("Text1")]);
    e.et = nombre(m[QStringLiteral("Text4")]);
    e.minY = nombre(vx::extentBox(geometry::Extent::MinY, true));
    e.maxY = nombre(vx::extentBox(geometry::Extent::MaxY, true));
    e.bl = nombre(b, "Text11");
    e.bh = nombre(b, "Text5");
    e.B0 = nombre(b, "Text12");
    e.Bz = nombre(b, "Text26");
    e.Wz = nombre(b, "Text18");
    e.Yf = nombre(b, Champ::Y_Fin_Entier);
    const double bdf0 = nombre(b, Champ::X_BdF_Panneau0), bdfW = nombre(b, Champ::X_BdF_PanneauW);
    const bool gauche = b.aileGauche();
    // The root is at the zB end on a left wing and at the zA end on a right wing, so its trailing
    // edge comes from a different field for each side.
    e.TEr = gauche ? bdfW : bdf0;
    e.TEt = gauche ? bdf0 : bdfW;
    return e;
}

// ---- The routines ---------------------------------------------------------------

void Trace_Vue_Dessus() {
    const EntreesVueDessus e = lisVueDessus();
    Bloc b;
    // Drawing the top view also refreshes the module's sweep, here with any decimals after a comma
    // kept.
    g().Fleche_Aile = nombre(b, "zFleche");
    vueDessus().setGrille(grilleVueDessus(e));
}

void Trace_Vue_Face() {
    const VueFace v = grilleVueFace(lisVueFace());
    vueFace().setGrille(v.grille);
    Bloc b;
    // Rounds towards minus infinity: 20.7 gives 20 and -0.3 gives -1. This replaces the value
    // Calcul_Face wrote and is what the next section view reads.
    b.champ(Champ::Y_Fin_Entier).setText(num::general(std::floor(v.Yr)));
}

namespace {
// While the block form is hidden the section goes to the chart returned by graphiqueCDS instead of
// the form's own.
GraphiqueBloc& cibleSection() { return formeVisible() ? vueProfil() : graphiqueCDS(); }
} // namespace

void Trace_Profils_Bloc() {
    const EntreesProfils e = lisProfils();
    // With a chord or thickness of 0 the chart keeps its previous drawing.
    if (!sectionDessinable(e)) return;
    PointTable t = grilleBlocSection(e);
    ajouteProfilsSection(t, e);
    cibleSection().setGrille(t);
}

void Trace_Vues() {
    // A name that matches none of the three charts draws no 2D view, but the 3D test below still
    // runs.
    const QString& n = g().Graphique_Courant;
    if (n == QLatin1String("MSChart1")) Trace_Vue_Dessus();
    else if (n == QLatin1String("MSChart2")) Trace_Vue_Face();
    else if (n == QLatin1String("MSChart3")) Trace_Profils_Bloc();
    if (blocForm()[QStringLiteral("PB_3d")].caption() == QLatin1String("3D On")) {
        if (const auto& hook = choix3D()) hook();
    }
}

bool formeVisible() { return blocForm().value(kVisible).toBool(); }
void setFormeVisible(bool visible) {
    // Visibility is kept twice, as a value of the form and as a control, for different readers;
    // change it through this function so that the two agree.
    blocForm().setValue(kVisible, visible);
    // The material lists read it as the control "Visible".
    blocForm()[kVisible].setValue(visible ? 1 : 0);
}

void setChoixObjet3D(std::function<void()> hook) { choix3D() = std::move(hook); }
void setCommandeElargir2D(std::function<void()> hook) { elargir2D() = std::move(hook); }

// ---- Controls ---------------------------------------------------------------------

QString grapheDevant() {
    GraphiqueBloc* devant = &vueDessus();
    // The chart with the highest rank is in front. The comparison is strict, so on equal ranks the
    // top view wins over the front view, and the front view over the section.
    for (GraphiqueBloc* c : {&vueFace(), &vueProfil()})
        if (c->rang() > devant->rang()) devant = c;
    return devant->name();
}

void Command8_Click() {
    Bloc b;
    Control& check2 = b.box(QStringLiteral("Check2"));
    // The marker box belongs to the section view alone: it is hidden first and shown again only
    // when the section comes forward. Pending events are then processed, which can run other
    // handlers, so the current chart's name is read after that.
    check2.setVisible(false);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    Globals& G = g();
    const QString n = G.Graphique_Courant.trimmed();
    // The views follow each other in a ring: top, front, section, then top again. An unknown name
    // changes no chart and only leads to the redraw.
    if (n == QLatin1String("MSChart1")) {
        vueFace().auPremierPlan();
        G.Graphique_Courant = QStringLiteral("MSChart2");
    } else if (n == QLatin1String("MSChart2")) {
        G.Graphique_Courant = QStringLiteral("MSChart3");
        vueProfil().auPremierPlan();
        check2.setVisible(true);
    } else if (n == QLatin1String("MSChart3")) {
        vueDessus().auPremierPlan();
        G.Graphique_Courant = QStringLiteral("MSChart1");
    }
    Trace_Vue_Active();
}

void Check2_Click() {
    const bool coche = blocForm()[QStringLiteral("Check2")].checked();
    GraphiqueBloc& c = vueProfil();
    // Series are addressed by their X column: 1, 3 and 5 are drawn series.
    for (int i = 1; i <= 5; i += 2) {
        GraphiqueBloc::Marqueur m;
        // Unchecking gives the choice of marker back to the chart and also sets it invisible with
        // size 0.
        m.choixAuto = !coche;
        m.visible = coche;
        m.style = 8;
        m.taille = coche ? 30 : 0;
        m.couleur = QColor(255, 255, 125);
        // Turns the X column into a series number: 1, 3 and 5 become 1, 2 and 3.
        c.setMarqueur((i + 1) / 2, m);
    }
}

void Check1_Click() { Trace_Vue_Active(); }

void Loupe_Click(int index) {
    GraphiqueBloc* c = graphiqueBloc(g().Graphique_Courant);
    if (!c) return;
    RectangleTrace r = c->rectangle();
    c->setLayoutAuto(false);
    // The right edge of the plot is taken from the top view's width, whichever chart is being
    // resized.
    const double largeur = vueDessus().largeur();
    // A top edge of 100 goes to 80 with index 1 and back to 100 with index 0, since 0.8 * 1.25 =
    // 1. The lower bounds shrink in both cases. Another index only switches the automatic layout
    // off.
    if (index == 1) {
        r.minX *= 0.8;
        r.minY *= 0.8;
        r.maxX = largeur;
        r.maxY *= 0.8;
    } else if (index == 0) {
        r.minX *= 0.5;
        r.minY *= 0.5;
        r.maxX = largeur;
        r.maxY *= 1.25;
    }
    c->setRectangle(r);
}

void MSChart_Bascule_Agrandir() {
    if (const auto& hook = elargir2D()) hook();
}

void Survol_Point(GraphiqueBloc& c, const TestTouche& touche) {
    if (!blocForm()[QStringLiteral("Pts")].checked()) {
        c.setInfoBulle(QString());
        return;
    }
    try {
        c.selectionne(4, 0);
        // The hit test runs twice: the first touch finds the series, then that series is selected
        // and a second touch finds the point in it.
        Touche t = touche();
        for (int i = 1; i <= c.grille().columnCount(); ++i) {
            if (i != t.index1 || t.genre <= 4) continue;
            c.selectionne(7, i);
            t = touche();
            // Both indices at 0 mean that the second touch found no point, so the tip is left
            // alone.
            if (t.index1 + t.index2 == 0) continue;
            const PointTable& grille = c.grille();
            // index1 is the X column and index2 the row: for 3 and 2, X is cell (2, 3) and Y is
            // cell (2, 4). The tip shows them separated by a space.
            const QString x = grille.shown(t.index2, t.index1);
            c.setCourant(t.index2, t.index1);
            c.setInfoBulle(x);
            const QString y = grille.shown(t.index2, t.index1 + 1);
            c.setCourant(t.index2, t.index1 + 1);
            c.setInfoBulle(c.infoBulle() + u' ' + y);
        }
    } catch (const std::exception&) {
        // The tool tip keeps its text.
    }
}

QString infoBulleMateriaux(const PointTable& grille, const TestTouche& touche) {
    QString texte;
    Touche t = touche();
    for (int i = 1; i <= 4; ++i) {
        if (i != t.index1 || t.genre != 5) continue;
        t = touche();
        // The second touch has to give both a row and a column; otherwise the text stays empty,
        // which is also the result when no series among columns 1 to 4 is hit.
        if (t.index1 != 0 && t.index2 != 0) texte = num::fixed(grille.number(t.index2, t.index1), 2);
    }
    return texte;
}

void installeVues() {
    FormModel& f = blocForm();
    // A repeated call finds the controller by name and connects nothing twice, so one click keeps
    // running its handler once. A new form has no controller yet and gets one.
    if (!f.findChild<QObject*>(QStringLiteral("VuesController"), Qt::FindDirectChildrenOnly)) {
        // The default is set only when the control does not exist yet, so an existing choice about
        // point tips is kept.
        if (!f.has(QStringLiteral("Pts"))) f[QStringLiteral("Pts")].setValue(1);
        new VuesController(f);
    }
    setTraceVueActive(&Trace_Vues);
}

void Charge_Vues() {
    vueFace().setMaximumY(config().Machine_Hauteur);
    for (GraphiqueBloc* c : {&vueDessus(), &vueFace(), &vueProfil()}) c->reinitialiseTrace();
    vueDessus().setInfoBulle(QStringLiteral("0"));
    vueFace().setInfoBulle(QString());
    // Follows the same rule as Command8_Click: the marker box shows only while the section view is
    // in front.
    blocForm()[QStringLiteral("Check2")].setVisible(grapheDevant() == QLatin1String("MSChart3"));
}

} // namespace vx::bloc
