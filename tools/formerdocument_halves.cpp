// The former editor's half-formers and their assembly: the three views, how
// each fills the working list from the half tables, and the view pictures.
#include "tools/formerdocument.h"

#include "tools/numformat.h"

#include "platform/numbers.h"

#include <algorithm>

namespace vx::tools {

namespace {

int rnd(double v) { return int(num::roundHalfEvenInt(v)); }

// The first `count` entries of a half table, rounded to seven decimals; an
// entry the table does not hold is (0, 0).
Points halfPoints(const Points& table, double count) {
    const int n = std::max(0, rnd(count));
    Points out(std::size_t(n), Point2D{});
    for (int i = 0; i < n && i < int(table.size()); ++i)
        out[std::size_t(i)] = {round7(table[std::size_t(i)].X), round7(table[std::size_t(i)].Y)};
    return out;
}

} // namespace

void FormerDocument::setView(FormerView v) {
    view = v;
    Label1 = formerViewCaption(v);
}

void FormerDocument::setWorkingList(const Points& pts) {
    editor_->Points_Edites = pts;
    editor_->Nb_Points = int(pts.size());
}

bool FormerDocument::Couple_Superieur(int mode) {
    // The half read from the chosen former takes the upper view with it; a
    // failed read leaves the view as it was.
    if (Nb_Superieur == 0) return chargeCoupleChoisi(FormerView::Upper);
    setView(FormerView::Upper);
    setWorkingList(halfPoints(Points_Superieur, Nb_Superieur));
    if (mode == 1) {
        Fill_Points_Grid();
        editor_->setVScroll1(8);
        Dim_FlexGrid();
    }
    Doublage(mode);
    return true;
}

bool FormerDocument::Couple_Inferieur(int mode) {
    // The count is read back through its text: below 1 counts as empty.
    if (Nb_Inferieur < 1) return chargeCoupleChoisi(FormerView::Lower);
    setView(FormerView::Lower);
    setWorkingList(halfPoints(Points_Inferieur, Nb_Inferieur));
    if (mode == 1) {
        Fill_Points_Grid();
        Dim_FlexGrid();
    }
    Doublage(0);
    return true;
}

void FormerDocument::Couple_Assemblage() {
    setView(FormerView::Assembly);
    Points pts = halfPoints(Points_Superieur, Nb_Superieur);
    const Points lower = halfPoints(Points_Inferieur, Nb_Inferieur);
    pts.insert(pts.end(), lower.begin(), lower.end());
    setWorkingList(pts);
    Fill_Points_Grid();
    Redraw_Points();
    Dim_FlexGrid();
}

// Each picture first gets its half; when that fails (no former chosen, a
// file that cannot be read, Cancel to the question over a changed whole
// former) the picture, the grid, the frames and the view stay as they were.
// A whole former read again after the question no longer holds changes.
void FormerDocument::clickImage5() {
    const bool relit = Nb_Superieur == 0;
    if (!relectureAcceptee(relit)) return;
    const bool abandonne = relit && view == FormerView::Whole;
    const bool spline = editor_->Check1;
    editor_->setCheck1(false);
    if (!Couple_Superieur(1)) {
        editor_->setCheck1(spline);
        return;
    }
    if (abandonne) modifie = false;
    editor_->overlayVisible = false;
    setFrame3(FormerView::Upper);
    set_Visible(1);
    Zoom();
    editor_->setCheck1(spline);
}

void FormerDocument::clickImage6() {
    const bool relit = Nb_Inferieur < 1;
    if (!relectureAcceptee(relit)) return;
    const bool abandonne = relit && view == FormerView::Whole;
    const bool spline = editor_->Check1;
    editor_->setCheck1(false);
    if (!Couple_Inferieur(1)) {
        editor_->setCheck1(spline);
        return;
    }
    if (abandonne) modifie = false;
    editor_->overlayVisible = false;
    setFrame3(FormerView::Lower);
    set_Visible(1);
    Zoom();
    editor_->setCheck1(spline);
}

void FormerDocument::clickImage7() {
    const bool spline = editor_->Check1;
    editor_->setCheck1(false);
    if (Nb_Inferieur == 0) {
        clickImage6();
        if (Nb_Inferieur == 0) {
            editor_->setCheck1(spline);
            return;
        }
    }
    editor_->overlayVisible = false;
    set_Visible(1);
    setFrame3(FormerView::Assembly);
    Couple_Assemblage();
    // The window takes in both halves, above and below the axis.
    Zoom();
    editor_->setCheck1(spline);
}

} // namespace vx::tools
