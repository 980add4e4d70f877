// The former editor's shaping tools: "Symétrie", "Report", the highlight
// buttons "I" and "D", the assembly notches, the doubler, and the picture's
// mouse (presses, drags and deletions that keep the half tables in step).
#include "tools/formerdocument.h"

#include "tools/bspline.h"
#include "tools/numformat.h"
#include "tools/toolreports.h"

#include "core/language.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace vx::tools {

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. notchHalf() relies on this for a
// half of 5 points.
int rnd(double v) { return int(num::roundHalfEvenInt(v)); }

// Added to the Y of the second point of each step when a notch is cut. Removal never subtracts it;
// it copies a neighbour's Y instead.
constexpr double kNotchDepth = 0.05;

Point2D rounded(const Point2D& p) { return {round7(p.X), round7(p.Y)}; }

bool inRange(const Points& v, int i) { return i >= 0 && i < int(v.size()); }

} // namespace

// A count of zero or less gives 0, so the result can serve directly as an index offset or a size.
int FormerDocument::upperCount() const { return std::max(0, rnd(Nb_Superieur)); }
int FormerDocument::lowerCount() const { return std::max(0, rnd(Nb_Inferieur)); }

// In the upper and lower views p is already the table index. Otherwise the list is taken as the
// upper half followed by the lower one: with 10 upper points, p = 12 is entry 2 of the lower
// table. The pointer goes into the vector itself, so it must be used before that table is resized
// or erased from.
Point2D* FormerDocument::halfEntry(int p) {
    Points* table = nullptr;
    int index = p;
    switch (view) {
    case FormerView::Upper: table = &Points_Superieur; break;
    case FormerView::Lower: table = &Points_Inferieur; break;
    default:
        if (p < upperCount()) table = &Points_Superieur;
        else {
            table = &Points_Inferieur;
            index = p - upperCount();
        }
        break;
    }
    return inRange(*table, index) ? &(*table)[std::size_t(index)] : nullptr;
}

// --- "Symétrie" ---

void FormerDocument::Symetrie() {
    PointEditor& e = *editor_;
    if (!e.hasList()) return;
    Points& W = *e.Points_Edites;
    // Marked as changed only when a point moved.
    const Points avant = W;
    const int n = e.Nb_Points;
    // The assembly and the whole former take the upper table here, but mirrors is then false: the
    // loops below only walk the indices and no point changes.
    const double c = view == FormerView::Lower ? Nb_Inferieur : Nb_Superieur;
    Points& T = view == FormerView::Lower ? Points_Inferieur : Points_Superieur;
    const bool mirrors = view == FormerView::Upper || view == FormerView::Lower;
    // Mirrors point k onto index j; false when either lies outside the half.
    auto mirror = [&](int k, int j) {
        if (j < 0 || j >= n || !inRange(T, k) || !inRange(T, j)) return false;
        if (mirrors) {
            // Reflection about the axis X = 0.5, which amounts to 1 - X: 0.8 becomes 0.2, and 0.5
            // stays put. The list and the table receive the same rounded value.
            W[std::size_t(j)].X = round7(0.5 - (T[std::size_t(k)].X - 0.5));
            W[std::size_t(j)].Y = round7(T[std::size_t(k)].Y);
            T[std::size_t(j)] = W[std::size_t(j)];
        }
        return true;
    };
    int k = 0;
    // First run: the leading points with X >= 0.5 are copied backwards from the middle. With c =
    // 10, j starts at 4, so point 0 goes to 4, 1 to 3, and 2 onto itself. The loop then meets
    // points it has just written, whose X is below 0.5, and stops.
    int j = rnd(c / 2 - 1);
    while (k < n && W[std::size_t(k)].X >= 0.5) {
        if (!mirror(k, j)) break;
        ++k;
        --j;
    }
    while (k < n && W[std::size_t(k)].X <= 0.5) ++k;
    // Here k is the first point past the axis, k - 1 is the pivot left alone, and the copy starts
    // on the pivot's other side. If point 7 lies on the axis, point 8 goes to 6. The limit c - 1
    // keeps the half's last point from being a source.
    j = k - 2;
    while (k < n && W[std::size_t(k)].X >= 0.5 && k < c - 1) {
        if (!mirror(k, j)) break;
        ++k;
        --j;
    }
    if (W != avant) modifie = true;
    Fill_Points_Grid();
    Redraw_Points();
}

// --- "Report" ---

void FormerDocument::Report() {
    PointEditor& e = *editor_;
    const bool spline = e.Check1;
    // Needs the spline switched on, since its curve is what gets written into the points. An
    // assembly is refused because its list joins two halves.
    if (!spline || view == FormerView::Assembly || !e.hasList()) return;
    modifie = true;
    // The spline stays off while the points are replaced and gets its former state back after the
    // redraw.
    e.setCheck1(false);
    e.overlayVisible = false;
    // One sample per working point, taken again for the count shown.
    const int n = e.Nb_Points;
    e.Nb_Echantillons = n;
    e.Courbe_Spline.assign(std::size_t(std::max(1, n)), Point2D{});
    Courbe_BSpline(Points(e.Points_Edites->begin(), e.Points_Edites->begin() + n), e.Ordre_Spline, e.Courbe_Spline);
    Points& W = *e.Points_Edites;
    for (int i = 0; i < n && i < int(e.Courbe_Spline.size()); ++i) {
        const QString xt = fmt7(e.Courbe_Spline[std::size_t(i)].X), yt = fmt7(e.Courbe_Spline[std::size_t(i)].Y);
        // Grid row i + 1 holds point i, with X in column 1 and Y in column 2.
        e.Grille[std::size_t(i) + 1][1] = xt;
        e.Grille[std::size_t(i) + 1][2] = yt;
        // The point is read back from the grid's text, so the list holds exactly the figures
        // displayed; a text that cannot be read gives 0.
        W[std::size_t(i)] = {readBack(xt).value_or(0), readBack(yt).value_or(0)};
    }
    const bool upper = view == FormerView::Upper;
    Points& T = upper ? Points_Superieur : Points_Inferieur;
    // Bounded by the half's own count as well as the list's, so entries beyond that count are not
    // written.
    const int count = std::min(n, upper ? upperCount() : lowerCount());
    if (int(T.size()) < count) T.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) T[std::size_t(i)] = W[std::size_t(i)];
    Redraw_Points();
    e.setCheck1(spline);
}

// --- "I" and "D" ---

void FormerDocument::clickI() {
    modifie = true;
    PointEditor& e = *editor_;
    if (!e.hasList()) return;
    const Points& W = *e.Points_Edites;
    // The last point is left out: n points have n - 1 segments between them.
    for (int i = 0; i <= e.Nb_Points - 2; ++i) {
        const double x = W[std::size_t(i)].X;
        // State 1 blackens what lies left of the axis, state 2 what lies right of it, and state 0
        // clears both. A point exactly at 0.5 is never black.
        const bool black = (x < 0.5 && Etat_Surbrillance == 1) || (x > 0.5 && Etat_Surbrillance == 2);
        if (i < int(e.markerBlack.size())) e.markerBlack[std::size_t(i)] = black;
        if (i < int(e.segmentBlack.size())) e.segmentBlack[std::size_t(i)] = black;
    }
    // Each press applies the current state, then moves on: 1, 2, 0, and 1 again.
    Etat_Surbrillance = (Etat_Surbrillance + 1) % 3;
    e.overlayVisible = false;
    e.DisegnaCurva();
    emit e.changed();
}

void FormerDocument::clickD() {
    modifie = true;
    PointEditor& e = *editor_;
    // A two-way switch: -1 means this press blackens, 0 means it clears. Command5Red follows the
    // colour just applied.
    const bool black = Bascule_D == -1;
    auto colour = [&](int from, int to) {
        for (int i = std::max(0, from); i <= to; ++i) {
            if (i < int(e.markerBlack.size())) e.markerBlack[std::size_t(i)] = black;
            if (i < int(e.segmentBlack.size())) e.segmentBlack[std::size_t(i)] = black;
        }
    };
    if (view == FormerView::Assembly) {
        colour(rnd(Nb_Superieur / 2), upperCount());
        colour(upperCount() + rnd(Nb_Inferieur / 2), e.Nb_Points - 2);
    } else {
        // Colouring starts in the middle of the half: 10 points give indices 5 to 8. A whole
        // former keeps s = 0 and is coloured from its first point.
        int s = 0;
        if (view == FormerView::Upper) s = rnd(Nb_Superieur / 2);
        else if (view == FormerView::Lower) s = rnd(Nb_Inferieur / 2);
        colour(s, e.Nb_Points - 2);
    }
    Bascule_D = black ? 0 : -1;
    Command5Red = black;
    emit e.changed();
}

// --- the assembly notches ---

namespace {
QString notchTooSmall() {
    return Texte_Langue(
        QStringLiteral("EDIT_FUSELAGES"), QStringLiteral("Mortaises"),
        QStringLiteral("Les mortaises demandent au moins 5 points dans le demi-couple : la case reste décochée."));
}
}

void FormerDocument::setCheckBox1(bool on) {
    if (CheckBox1 == on) return;
    modifie = true;
    // Set before the call because Mortaise_Haut() reads the box as the request, and unticks it
    // again when the half is too small. In a view without the upper half the tick is dropped here.
    CheckBox1 = on;
    const bool spline = editor_->Check1;
    editor_->setCheck1(false);
    if (view == FormerView::Upper || view == FormerView::Assembly) Mortaise_Haut();
    else CheckBox1 = false;
    editor_->setCheck1(spline);
}

void FormerDocument::setCheckBox2(bool on) {
    if (CheckBox2 == on) return;
    modifie = true;
    CheckBox2 = on;
    const bool spline = editor_->Check1;
    editor_->setCheck1(false);
    // Same order as for the upper box: Mortaise_Bas() takes its request from CheckBox2 and may
    // reset it.
    if (view == FormerView::Lower || view == FormerView::Assembly) Mortaise_Bas();
    else CheckBox2 = false;
    editor_->setCheck1(spline);
}

// Cuts (cut) or removes the notches of the half of c points at index b of
// the working list; the upper half raises the points beside each step.
static void notchHalf(Points& W, int b, int c, bool cut, bool upper) {
    // M opens the first notch and E is the half's last point. With b = 0 and c = 12 the steps use
    // points 6, 7, 8 and 11, 10, 9. The callers demand c >= 5 so that M + 2 stays within the half:
    // c = 5 gives M = 2 and M + 2 = 4 = E, while c = 4 would run past E.
    const int M = b + rnd(c / 2.0), E = b + c - 1;
    const Point2D R = W[0];
    if (cut) {
        // M moves halfway to X = 0, M + 1 is set at the same X but 0.05 higher, and M + 2 takes
        // that height. An X of 0.04 becomes 0.02; a Y of 0.3 at M + 1 becomes 0.35.
        W[M].X = W[M].X - W[M].X / 2;
        W[M + 1].X = W[M].X;
        W[M + 1].Y = W[M + 1].Y + kNotchDepth;
        W[M + 2].Y = W[M + 1].Y;
        if (upper)
            for (int k = 1; M + 2 + k <= E && W[M + 2 + k].Y < W[M + 2].Y; ++k) W[M + 2 + k].Y = W[M + 2].Y;
        // The closing notch halves the distance to the first point's X: with R.X = 1, an X of 0.9
        // becomes 0.95.
        W[E].X = R.X + (W[E].X - R.X) / 2;
        W[E - 1].X = W[E].X;
        W[E - 1].Y = W[E - 1].Y + kNotchDepth;
        W[E - 2].Y = W[E - 1].Y;
        if (upper)
            for (int k = 1; E - 2 - k >= b && W[E - 2 - k].Y < W[E - 2].Y; ++k) W[E - 2 - k].Y = W[E - 2].Y;
    } else {
        // Only the X of M and E is calculated back: 0.02 doubles to 0.04, and 0.95 with R.X = 1
        // returns to 0.9. M + 1 and E - 1 are then placed on M and E, wherever they stood before
        // the cut. The upper half keeps the raised Y of its other points.
        W[M].X = 2 * W[M].X;
        W[M + 1].X = W[M].X;
        W[M + 1].Y = W[M].Y;
        if (!upper) W[M + 2].Y = W[M + 1].Y;
        W[E].X = W[E].X - (R.X - W[E].X);
        W[E - 1].X = W[E].X;
        W[E - 1].Y = W[E].Y;
        if (!upper) W[E - 2].Y = W[E - 1].Y;
    }
}

bool FormerDocument::Mortaise_Haut() {
    PointEditor& e = *editor_;
    const int c = upperCount();
    if (!e.hasList() || c < 5 || c > e.Nb_Points) {
        // Only a request to cut is answered with a message; a removal that cannot be done returns
        // silently.
        if (CheckBox1) {
            CheckBox1 = false;
            reports().warn(notchTooSmall(), QStringLiteral("VORLIX"));
        }
        return false;
    }
    if (CheckBox1 == notchedUpper) return false;   // already as asked
    Points& W = *e.Points_Edites;
    notchHalf(W, 0, c, CheckBox1, true);
    notchedUpper = CheckBox1;
    // Used as a grid row counted from 1, so the loop starts one point before the notch: c = 12
    // refreshes rows 6 to 12, which are points 5 to 11.
    const int M = rnd(c / 2.0);
    if (int(Points_Superieur.size()) < c) Points_Superieur.resize(std::size_t(c));
    for (int i = M; i <= c; ++i) {
        const Point2D& p = W[std::size_t(i - 1)];
        e.Grille[std::size_t(i)][1] = fmt7(p.X);
        e.Grille[std::size_t(i)][2] = fmt7(p.Y);
        // The table gets the coordinates rounded to seven decimals, while the working list keeps
        // them as calculated.
        Points_Superieur[std::size_t(i - 1)] = rounded(p);
    }
    Redraw_Points();
    return true;
}

bool FormerDocument::Mortaise_Bas() {
    PointEditor& e = *editor_;
    const int c = lowerCount();
    // Where the lower half begins in the working list. After 10 upper points, its first point is
    // index 10 and grid row 11, but still entry 0 of its own table.
    const int b = view == FormerView::Assembly ? upperCount() : 0;
    if (!e.hasList() || c < 5 || b + c > e.Nb_Points) {
        if (CheckBox2) {
            CheckBox2 = false;
            reports().warn(notchTooSmall(), QStringLiteral("VORLIX"));
        }
        return false;
    }
    // notchedLower records what the points really carry, so the same notch is never cut or removed
    // twice in a row.
    if (CheckBox2 == notchedLower) return false;
    Points& W = *e.Points_Edites;
    notchHalf(W, b, c, CheckBox2, false);
    notchedLower = CheckBox2;
    if (int(Points_Inferieur.size()) < c) Points_Inferieur.resize(std::size_t(c));
    for (int k = 0; k < c; ++k) {
        const Point2D& p = W[std::size_t(b + k)];
        e.Grille[std::size_t(b + k + 1)][1] = fmt7(p.X);
        e.Grille[std::size_t(b + k + 1)][2] = fmt7(p.Y);
        Points_Inferieur[std::size_t(k)] = rounded(p);
    }
    Redraw_Points();
    return true;
}

// --- the doubler ---

void FormerDocument::Doublage(int mode) {
    // The half views call this after each refill from the tables. With the bar unmoved nothing is
    // scaled, so changing view leaves the points alone.
    if (Doublage_Precedent == HScroll3) return;
    PointEditor& e = *editor_;
    Text4 = QString::number(HScroll3 - 1);
    const bool thinner = HScroll3 < Doublage_Precedent;
    // One step scales about X = 0.5 by a factor of two. Thicker has s = 2 and o = 0.25: X 0.1
    // becomes 0.3 and Y is halved. Thinner has s = 0.5 and o = -0.5, which takes 0.3 back to 0.1.
    const double s = thinner ? 0.5 : 2, o = thinner ? -0.5 : (1 - 1 / s) / 2;
    double n = 0;
    if (view == FormerView::Lower) n = Nb_Inferieur;
    else if (view == FormerView::Upper) n = Nb_Superieur;
    else n = rnd((e.Nb_Points - 1) / 2.0);
    if (e.hasList()) {
        Points& W = *e.Points_Edites;
        // Only the second part of the half is scaled: n = 10 moves points 5 to 9.
        for (int i = rnd(n / 2); i <= n - 1 && i < e.Nb_Points; ++i) {
            Point2D& p = W[std::size_t(i)];
            p.X = round7(p.X / s + o);
            p.Y = round7(p.Y / s);
            // The grid shows the point as it now is.
            if (std::size_t(i) + 1 < e.Grille.size()) {
                e.Grille[std::size_t(i) + 1][1] = fmt7(p.X);
                e.Grille[std::size_t(i) + 1][2] = fmt7(p.Y);
            }
            if (view != FormerView::Upper && inRange(Points_Inferieur, i)) Points_Inferieur[std::size_t(i)] = p;
            if (view != FormerView::Lower && inRange(Points_Superieur, i)) Points_Superieur[std::size_t(i)] = p;
        }
    }
    // With mode 0 the drawing is left to the caller, which redraws once its own work is done.
    if (mode != 0) Redraw_Points();
}

void FormerDocument::setHScroll3(int v) {
    v = std::clamp(v, HScroll3Min, HScroll3Max);
    if (v == HScroll3) return;
    // The new position is stored before the loop and Doublage_Precedent only after it. Doublage()
    // acts just while the two differ and takes its direction from them; made equal sooner, the
    // remaining steps would do nothing.
    HScroll3 = v;
    PointEditor& e = *editor_;
    const bool spline = e.Check1;
    e.setCheck1(false);
    e.indicatorVisible = false;
    // One pass for each position moved: from 2 to 5 makes three, taking an X of 0.1 to 0.3, 0.4
    // and 0.45.
    const int n = std::abs(Doublage_Precedent - v);
    for (int i = 0; i < n; ++i) {
        if (view != FormerView::Assembly) {
            Doublage(1);
        } else {
            // Each half is loaded and scaled alone, which updates its table, and the assembly is
            // then rebuilt from both tables. That last call also restores the assembly view, which
            // the first two replace and the next pass tests.
            Couple_Superieur(0);
            Couple_Inferieur(0);
            Couple_Assemblage();
        }
    }
    Doublage_Precedent = v;
    e.setCheck1(spline);
    modifie = true;
}

// --- the picture's mouse ---

bool FormerDocument::canDelete(int p) const {
    const PointEditor& e = *editor_;
    if (p < 0 || p >= e.Nb_Points || e.Nb_Points - 1 < 2) return false;
    switch (view) {
    // The counts are compared as they stand, without rounding: 3 allows a deletion, 2.5 does not.
    case FormerView::Upper: return Nb_Superieur - 1 >= 2;
    case FormerView::Lower: return Nb_Inferieur - 1 >= 2;
    case FormerView::Assembly: return p < upperCount() ? Nb_Superieur - 1 >= 2 : Nb_Inferieur - 1 >= 2;
    case FormerView::Whole: break;
    }
    return true;
}

bool FormerDocument::deletePoint(int p) {
    PointEditor& e = *editor_;
    if (!e.hasList() || !canDelete(p)) return false;
    const bool spline = e.Check1;
    e.setCheck1(false);
    e.Point_Courant = p;
    Points& W = *e.Points_Edites;
    W.erase(W.begin() + p);
    auto eraseAt = [](Points& T, int i) {
        if (inRange(T, i)) T.erase(T.begin() + i);
    };
    switch (view) {
    case FormerView::Upper:
        eraseAt(Points_Superieur, p);
        Nb_Superieur -= 1;
        // Rebuilds the working list from the shortened table and sets Nb_Points from it, which is
        // why the count is lowered by hand only in the assembly and whole views. At least 2 points
        // remain, so the half is not read from a file.
        Couple_Superieur(0);
        break;
    case FormerView::Lower:
        eraseAt(Points_Inferieur, p);
        Nb_Inferieur -= 1;
        Couple_Inferieur(0);
        break;
    case FormerView::Assembly:
        // The half is chosen, and the lower index worked out, while upperCount() still describes
        // the list before the deletion.
        if (p < upperCount()) {
            eraseAt(Points_Superieur, p);
            Nb_Superieur -= 1;
        } else {
            eraseAt(Points_Inferieur, p - upperCount());
            Nb_Inferieur -= 1;
        }
        e.Nb_Points -= 1;
        break;
    case FormerView::Whole:
        // The half tables are not the parts of the whole former's list.
        e.Nb_Points -= 1;
        break;
    }
    e.Nb_Echantillons = e.Nb_Points;
    Fill_Points_Grid();
    Redraw_Points();
    e.setCheck1(spline);
    modifie = true;
    return true;
}

void FormerPointEditor::mousePress(MouseButton button, double x, double y) {
    if (!hasList()) return;
    // Selected before the focus test, so a press made without focus still picks the nearest point
    // but neither moves nor deletes it.
    Point_Courant = Point_Proche(x, y);
    if (doc_->Focus_Dessin == 0) return;
    if (button == MouseButton::Left) {
        dragStep(x, y);
    } else if (button == MouseButton::Right) {
        if (!doc_->canDelete(Point_Proche(x, y))) return;
        if (!reports().ask(questionSuppression(QStringLiteral("EDIT_FUSELAGES")),
                           titreSuppression(QStringLiteral("EDIT_FUSELAGES"))))
            return;
        doc_->deletePoint(Point_Proche(x, y));
    }
}

void FormerPointEditor::mouseMove(MouseButton held, double x, double y) {
    if (!hasList()) return;
    indicatorVisible = true;
    if (held == MouseButton::Left) {
        // The nearest point is not looked up again during a drag: the one caught by the press
        // stays held even when the pointer passes close to another.
        dragStep(x, y);
    } else if (held == MouseButton::None) {
        toolTip.clear();
        const int k = Point_Proche(x, y);
        Point_Courant = k;
        toolTip = bullePoint(QStringLiteral("EDIT_FUSELAGES"), k);
        const double s = scaleLeft * scaleWidth() / surfaceWidthPx;
        const Point2D& p = (*Points_Edites)[std::size_t(k)];
        indicatorLeft = std::abs(p.X + s) - 0.01;
        indicatorTop = p.Y + Taille_Repere_Y + 0.005;
    }
    Affiche_Coord(fmtCoord(x), fmtCoord(y));
}

void FormerPointEditor::dragStep(double x, double y) {
    if (!hasList() || Point_Courant < 0 || Point_Courant >= Nb_Points) return;
    // Written first, straight into the half's table; the base class then handles the working point
    // itself.
    if (Point2D* entry = doc_->halfEntry(Point_Courant)) *entry = {single(x), single(y)};
    // A point put back where the grid shows it (a cell left with its own
    // text, a refused key) changes nothing.
    const std::size_t row = std::size_t(Point_Courant) + 1;
    // A copy of the row as it was, for comparison after the step. When the grid has no such row,
    // the move counts as a change.
    const auto avant = row < Grille.size() ? Grille[row] : std::array<QString, 3>{};
    PointEditor::dragStep(x, y);
    if (row >= Grille.size() || Grille[row] != avant) doc_->modifie = true;
}

void FormerPointEditor::Report() { doc_->Report(); }

} // namespace vx::tools
