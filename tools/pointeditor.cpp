/*
 * Keeps an editable point list, the grid texts that mirror it, a B-spline curve sampled from it
 * and the zoom and pan values, and signals changes so that views can redraw. Mouse drags and
 * committed grid edits both go through dragStep, which stores the point, rewrites its grid row and
 * resamples the curve. Loading and deleting change the number of points, so they bring the spline
 * order into range, rebuild the grid and then refresh through Place_Points. Nb_Points must agree
 * with the list before these steps run, since hasList and the loops rely on it.
 */
#include "tools/pointeditor.h"

#include "tools/bspline.h"
#include "tools/numformat.h"
#include "tools/toolreports.h"

#include "core/language.h"
#include "platform/numbers.h"
#include "platform/keyfilters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vx::tools {

namespace {
const QString kBlanks11 = QStringLiteral("           ");
}

QString bullePoint(const QString& section, int k) {
    return Texte_Langue(section, QStringLiteral("Point"), QStringLiteral("Point :")) + u' ' + QString::number(k);
}

QString questionSuppression(const QString& section) {
    return Texte_Langue(section, QStringLiteral("Suppression"), QStringLiteral("Suppression ?"));
}

QString titreSuppression(const QString& section) {
    return Texte_Langue(section, QStringLiteral("Attention"), QStringLiteral("ATTENTION"));
}

PointEditor::PointEditor(PointEditorConfig config, std::shared_ptr<const AxesTextMetrics> metrics, QObject* parent)
    : QObject(parent), config_(std::move(config)), metrics_(std::move(metrics)) {
    if (!metrics_) metrics_ = std::make_shared<FixedAxesMetrics>();
    if (config_.formerZoom) {
        // Set directly, not through the setters, so that nothing is drawn during construction.
        HScroll1 = 0;
        VScroll1 = 8;
    }
    // The header row has to exist from the start: Ajuste_Points keeps it with resize(1), and the
    // grid model takes one off the size to count its rows.
    Grille.push_back({QStringLiteral("I"), QStringLiteral("X") + kBlanks11, QStringLiteral("Y") + kBlanks11});
}

// A size of zero or less is ignored and the earlier one kept, because mouseMove divides by the
// width.
void PointEditor::setSurfaceSize(double widthPx, double heightPx) {
    if (widthPx > 0) surfaceWidthPx = widthPx;
    if (heightPx > 0) surfaceHeightPx = heightPx;
}

void PointEditor::loadPoints(const Points& points, const QString& name) {
    Points_Edites = points;
    Nb_Points = int(points.size());
    Nb_Echantillons = Nb_Points;
    HScroll3Max = std::max(HScroll3Min, Nb_Points);
    Label1 = name;
    // Needs the new points, count and name in place: it can move the order slider, whose handler
    // may sample the curve and does nothing to the order while Label1 is blank.
    keepOrderInRange();
    Ajuste_Points();
    Place_Points();
}

// The order never exceeds the point count, so that the spline never samples
// the collapsed knots of too few points.
void PointEditor::keepOrderInRange() {
    // The maximum comes first, as setHScroll3 clamps to it.
    HScroll3Max = std::max(HScroll3Min, Nb_Points);
    if (HScroll3 > HScroll3Max) setHScroll3(HScroll3Max);
    // Catches an order the slider did not correct. With the initial slider at 2 and order 3,
    // loading two points leaves the slider alone, and only this line lowers the order to 2.
    if (Ordre_Spline > Nb_Points && Nb_Points >= 2) Ordre_Spline = Nb_Points;
}

void PointEditor::Ajuste_Points() {
    // Markers and segments that stay keep their colours; new ones take the first's.
    markerBlack.resize(std::size_t(markerCount()), false);
    segmentBlack.resize(std::size_t(segmentCount()), false);
    Grille.resize(1);
    if (!hasList()) {
        emit changed();
        return;
    }
    for (int i = 0; i < Nb_Points; ++i) {
        const Point2D& p = (*Points_Edites)[i];
        Grille.push_back({QString::number(i), fmt7(p.X), fmt7(p.Y)});
    }
    emit changed();
}

// Emits nothing; the caller signals the change once its other state is up to date.
void PointEditor::setGridRow(int index) {
    if (index < 0 || index + 1 >= int(Grille.size()) || !hasList()) return;
    const Point2D& p = (*Points_Edites)[index];
    Grille[index + 1][1] = fmt7(p.X);
    Grille[index + 1][2] = fmt7(p.Y);
}

void PointEditor::Place_Points() {
    En_Mouvement = true;
    labelsVisible = true;
    En_Mouvement = false;
    overlayVisible = false;   // the refresh repaints from the background
    if (Check1) {
        DisegnaCurva();
    } else {
        // Turning the spline off, even for a moment around a zoom or a deletion, therefore clears
        // this flag as well.
        chkSegnaPc = false;
    }
    emit changed();
}

// Returns index 0 when there is no list or no marker size yet, so a result of 0 does not prove
// that a point is near. The negated comparisons also catch NaN.
int PointEditor::Point_Proche(double x, double y) const {
    if (!hasList() || !(Taille_Repere_X > 0) || !(Taille_Repere_Y > 0)) return 0;
    const int last = config_.nearestIncludesLast ? Nb_Points - 1 : Nb_Points - 2;
    float best = 1E+38f;
    int result = 0;
    const double tx2 = double(Taille_Repere_X) * Taille_Repere_X, ty2 = double(Taille_Repere_Y) * Taille_Repere_Y;
    for (int i = 0; i <= last; ++i) {
        const Point2D& p = (*Points_Edites)[i];
        // The squared distance is measured in marker sizes, which evens out different X and Y
        // scales. With markers 0.01 wide and 0.02 high, an offset of 0.01 counts 1 in X but 0.25
        // in Y.
        const float d = float((x - p.X) * (x - p.X) / tx2 + (y - p.Y) * (y - p.Y) / ty2);
        // The strict comparison keeps the lowest index when points are equally near or coincide.
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

void PointEditor::Affiche_Coord(const QString& x, const QString& y) {
    lblX = x;
    lblY = y;
    emit changed();
}

// Positive v narrows the window, zero or negative v widens it. With the profile settings, v = 2
// gives X 0 to 0.82 and Y -0.1 to 0.5, while v = -2 gives X -0.4 to 1.22 and Y -0.4 to 0.8.
std::array<float, 4> PointEditor::zoomWindow(int v, const PointEditorConfig& c) {
    const double a = std::abs(v);
    if (v > 0)
        return {float(0.1 * a - 0.2), float(c.zoomXmaxBase - 0.1 * a), float(c.zoomInYStep * a - 0.2),
                float(0.6 - c.zoomInYStep * a)};
    return {float(-0.2 - 0.1 * a), float(c.zoomXmaxBase + 0.1 * a), float(-0.2 - 0.1 * a), float(0.6 + 0.1 * a)};
}

void PointEditor::Calcule_Fenetre() {
    const bool spline = Check1;
    // With the spline off, the steps below do not sample the curve; restoring it at the end
    // redraws it once for the new window. For the former zoom setHScroll1 does this instead.
    if (!config_.formerZoom) setCheck1(false);
    const auto w = fenetreZoom();
    Fenetre_Xmin = w[0];
    Fenetre_Xmax = w[1];
    Fenetre_Ymin = w[2];
    Fenetre_Ymax = w[3];
    drawWindow(Fenetre_Xmin, Fenetre_Xmax, Fenetre_Ymin, Fenetre_Ymax);
    if (config_.formerZoom) {
        Place_Points();
    } else {
        // Replaces the origin drawWindow took from the layout with the pan bars' values; the
        // former branch keeps the layout's origin.
        Deplace_Vue();
        setCheck1(spline);
    }
}

bool PointEditor::drawWindow(float xmin, float xmax, float ymin, float ymax) {
    AxesRequest req;
    req.xmin = xmin;
    req.xmax = xmax;
    req.ymin = ymin;
    req.ymax = ymax;
    req.markerPixels = 2;
    req.former = config_.formerAxes;
    req.surfaceWidth = surfaceWidthPx * 15;
    req.surfaceHeight = surfaceHeightPx * 15;
    if (!config_.formerAxes) labelsVisible = false;
    const AxesLayout L = Quadro(req, *metrics_);
    // On failure the previous axes, marker sizes and origin stay in force.
    if (!L.ok) return false;
    axes = L;
    Taille_Repere_X = float(L.markerW);
    Taille_Repere_Y = float(L.markerH);
    scaleLeft = L.left;
    scaleTop = L.top;
    return true;
}

void PointEditor::Deplace_Vue() {
    indicatorVisible = false;
    // The bars count tenths of a drawing unit: HScroll2 = -3 puts the left edge at -0.3.
    scaleLeft = HScroll2 / 10.0;
    scaleTop = VScroll1 / 10.0;
    Place_Points();
}

void PointEditor::DisegnaCurva() {
    if (!Check1 || !hasList()) return;
    try {
        Courbe_Spline.assign(std::size_t(std::max(1, Nb_Echantillons)), Point2D{});
        // Only the first Nb_Points entries count, as hasList allows a longer list.
        Points polygon(Points_Edites->begin(), Points_Edites->begin() + Nb_Points);
        Courbe_BSpline(polygon, Ordre_Spline, Courbe_Spline);
        overlayVisible = true;
    } catch (const std::exception& e) {
        // After an exception overlayVisible stays as the caller left it, so callers that clear it
        // first end up with no curve shown.
        reports().note(QString::fromUtf8(e.what()), QString());
    }
    emit changed();
}

void PointEditor::dragStep(double x, double y) {
    // Point_Courant can be stale: deleting the last point leaves it equal to the new Nb_Points.
    if (!hasList() || Point_Courant < 0 || Point_Courant >= Nb_Points) return;
    En_Mouvement = true;
    En_Mouvement = false;
    Point2D& p = (*Points_Edites)[Point_Courant];
    p.X = single(x);
    p.Y = single(y);
    // The row is written before DisegnaCurva because that already emits changed, and listeners
    // read the grid then.
    setGridRow(Point_Courant);
    // The curve follows the point while it is dragged.
    if (Check1) DisegnaCurva();
    emit pointMoved(Point_Courant);
    emit changed();
}

void PointEditor::mousePress(MouseButton button, double x, double y) {
    if (!hasList()) return;
    Point_Courant = Point_Proche(x, y);
    if (button == MouseButton::Left) {
        // The nearest point jumps to the click at once, without waiting for a move.
        dragStep(x, y);
    } else if (button == MouseButton::Right) {
        // A list never goes below two points.
        if (Nb_Points - 1 < 2) return;
        if (!reports().ask(questionSuppression(config_.section), titreSuppression(config_.section))) return;
        const bool spline = Check1;
        // Keeps the curve from being sampled while the list, count and order are out of step; it
        // returns once all three agree.
        setCheck1(false);
        Points& P = *Points_Edites;
        P.erase(P.begin() + Point_Courant);
        P.resize(std::size_t(--Nb_Points));
        // "Report" keeps ending at the last point: one sample per point.
        Nb_Echantillons = Nb_Points;
        keepOrderInRange();
        Ajuste_Points();
        Place_Points();
        setCheck1(spline);
    }
}

void PointEditor::mouseMove(MouseButton held, double x, double y) {
    if (!hasList()) return;
    indicatorVisible = true;
    if (held == MouseButton::Left) {
        // Moves the point chosen at the press without searching again, so passing close to another
        // point does not switch to it.
        dragStep(x, y);
    } else if (held == MouseButton::None) {
        const int k = Point_Proche(x, y);
        toolTip = bullePoint(config_.section, k);
        const double s = scaleLeft * scaleWidth() / surfaceWidthPx;
        const Point2D& p = (*Points_Edites)[k];
        indicatorLeft = std::abs(p.X + s) - 0.002;
        indicatorTop = p.Y + Taille_Repere_Y + config_.hoverOffset;
    }
    Affiche_Coord(fmtCoord(x), fmtCoord(y));
}

void PointEditor::grilleMouseDown(int row, int col) {
    Cellule_Cliquee = {row, col};
    // The text is kept, so a pending edit can still be committed by editLostFocus, which does not
    // look at editVisible.
    editVisible = false;
    emit changed();
}

void PointEditor::grilleMouseUp() {
    if (!hasList() || Cellule_Cliquee.col == 0) return;
    if (Cellule_Cliquee.row < 1 || Cellule_Cliquee.row >= int(Grille.size()) || Cellule_Cliquee.col > 2) return;
    const auto v = readBack(Grille[Cellule_Cliquee.row][Cellule_Cliquee.col]);
    txtEditPunti = v ? fmt7(*v) : Grille[Cellule_Cliquee.row][Cellule_Cliquee.col];
    editVisible = true;
    // Kept apart from Cellule_Cliquee, so a press on another cell does not redirect a text that is
    // still to be committed.
    Cellule_Editee = Cellule_Cliquee;
    emit changed();
}

int PointEditor::editKeyPress(int key, const TextBoxRef* box) {
    if (key == 27) {
        // Emptied first, so that editLostFocus finds nothing to write and the point keeps its
        // value.
        txtEditPunti.clear();
        editVisible = false;
        editLostFocus();
        return 0;
    }
    if (key == 13) {
        editVisible = false;
        editLostFocus();
        return 0;
    }
    const PlainTextBox atEnd(txtEditPunti);
    return keys::numericKeyFilter(std::int16_t(key), box ? *box : atEnd, true, u',');
}

void PointEditor::typeKey(int key) {
    const int k = editKeyPress(key);
    if (k == 0 || !editVisible) return;
    if (k == keys::kBackspace) txtEditPunti.chop(1);
    else txtEditPunti += QChar(k);
}

void PointEditor::editLostFocus() {
    if (!txtEditPunti.isEmpty() && hasList() && Cellule_Editee.row >= 1 && Cellule_Editee.row <= Nb_Points &&
        (Cellule_Editee.col == 1 || Cellule_Editee.col == 2)) {
        const auto& row = Grille[Cellule_Editee.row];
        const QString xt = Cellule_Editee.col == 1 ? txtEditPunti : row[1];
        const QString yt = Cellule_Editee.col == 2 ? txtEditPunti : row[2];
        const auto x = readBack(xt), y = readBack(yt);
        // A text that is not a number leaves the point as it was. A profile's
        // X lies within its chord: a value outside it is refused, named.
        std::optional<std::pair<double, double>> plage;
        if (!config_.formerAxes && Cellule_Editee.col == 1 && Points_Edites && !Points_Edites->empty()) {
            // Starting both at 0 keeps 0 inside the range even when each X is positive. With X
            // from 0 to 1, a typed "1,2" is refused.
            double lo = 0, hi = 0;
            for (const Point2D& p : *Points_Edites) {
                lo = std::min(lo, p.X);
                hi = std::max(hi, p.X);
            }
            plage = std::pair{lo, hi};
        }
        if (x && plage && (*x < plage->first || *x > plage->second)) {
            QString texte = Lit_Chaine_Langue(QStringLiteral("EDIT_PROFIL"), QStringLiteral("Valeur_Plage"));
            texte.replace(QStringLiteral("%1"), Grille[0][1].trimmed())
                .replace(QStringLiteral("%2"), num::general(plage->first))
                .replace(QStringLiteral("%3"), num::general(plage->second))
                .replace(QStringLiteral("%4"), txtEditPunti);
            reports().warn(texte, QStringLiteral("VORLIX"));
        } else if (x && y) {
            // Both values are rounded to the seven decimals the grid shows. The coordinate that
            // was not edited comes from its grid text too, so a Y of 0.12345678 becomes 0.1234568
            // when X is edited. dragStep then reduces both to single precision.
            const auto x7 = readBack(fmt7(*x)), y7 = readBack(fmt7(*y));
            Point_Courant = Cellule_Editee.row - 1;
            dragStep(x7.value_or(*x), y7.value_or(*y));
        }
    }
    editVisible = false;
    // A refused text is discarded too, and a second loss of focus after Enter or Esc finds nothing
    // to commit.
    txtEditPunti.clear();
    emit changed();
}

void PointEditor::setCheck1(bool on) {
    if (Check1 == on) return;
    Check1 = on;
    Place_Points();
}

void PointEditor::setChkSegnaPc(bool on) {
    if (chkSegnaPc == on) return;
    chkSegnaPc = on;
    // Cleared first because DisegnaCurva returns early when the spline is off, which would leave
    // an old overlay visible.
    overlayVisible = false;
    DisegnaCurva();
    emit changed();
}

void PointEditor::setHScroll1(int v) {
    v = std::clamp(v, -5, config_.zoomMax);
    if (v == HScroll1) return;
    HScroll1 = v;
    if (config_.formerZoom) {
        const bool spline = Check1;
        setCheck1(false);
        Calcule_Fenetre();
        setCheck1(spline);
        return;
    }
    Calcule_Fenetre();
    // Each zoom also sets the pan bars, after the window is computed. v = 2 gives VScroll1 = 4 and
    // HScroll2 = -4, so the view starts at 0.4 and -0.4. Across v from -5 to 5 the results stay
    // within both bars' limits.
    setVScroll1(std::abs(v - 6));
    setHScroll2(v - 6);
}

void PointEditor::setHScroll2(int v) {
    v = std::clamp(v, -15, 9);
    if (v == HScroll2) return;
    HScroll2 = v;
    Deplace_Vue();
}

void PointEditor::setVScroll1(int v) {
    v = std::clamp(v, 1, config_.vscrollMax);
    if (v == VScroll1) return;
    VScroll1 = v;
    Deplace_Vue();
}

void PointEditor::setHScroll3(int v) {
    v = std::clamp(v, HScroll3Min, HScroll3Max);
    if (v == HScroll3) return;
    HScroll3 = v;
    // Without a name the slider moves but the order stays, which is why keepOrderInRange checks
    // the order separately.
    if (Label1.trimmed().isEmpty()) return;
    Ordre_Spline = v;
    overlayVisible = false;
    DisegnaCurva();
    emit changed();
}

void PointEditor::Report() {
    if (Label1.trimmed().isEmpty() || !Check1 || !hasList()) return;
    overlayVisible = false;
    // Sample i replaces point i, so the two counts should match, as loading and deleting arrange;
    // the smaller one bounds the loop.
    const int n = std::min(Nb_Points, int(Courbe_Spline.size()));
    for (int i = 0; i < n; ++i) {
        const QString xt = fmt7(Courbe_Spline[i].X), yt = fmt7(Courbe_Spline[i].Y);
        Grille[i + 1][1] = xt;
        Grille[i + 1][2] = yt;
        (*Points_Edites)[i] = {readBack(xt).value_or(0), readBack(yt).value_or(0)};
    }
    // Samples the curve again from the moved points, so a further Report can move them again.
    Place_Points();
}

} // namespace vx::tools
