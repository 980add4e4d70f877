/*
 * Draws the point editor's curve and markers and turns mouse, grid, text box and slider input into
 * calls on a shared tools::PointEditor. That object holds the state: input handlers change it, its
 * changed signal makes PlotSurface repaint and PointEditorWidget::sync copy values back into the
 * controls. The drawing uses Y upwards and a movable view, so PlotSurface converts through
 * panned() in both directions. Layout is computed in twips and converted to pixels by px, unless
 * an owner's placer_ positions the controls; either way the editor must then learn the surface's
 * size before it recalculates its window.
 */
#include "ui/editors/pointeditorwidget.h"

#include "ui/editors/editorhost.h"

#include "tools/grillemodel.h"
#include "ui/common/miseenplace.h"
#include "tools/pointeditor_layout.h"

#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "platform/safestate.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

namespace vx::editors {

namespace {

constexpr double kTwips = 15;   // twips per pixel

// Rounds to the nearest pixel: 4920 twips give 328, and 215 give 14 (14.33 rounded down).
int px(int twips) { return int(std::lround(twips / kTwips)); }
// Position and size are rounded separately, so a right or bottom edge can differ by a pixel from
// the rounded twip edge.
QRect pxRect(const QRect& t) { return QRect(px(t.x()), px(t.y()), px(t.width()), px(t.height())); }

tools::MouseButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return tools::MouseButton::Left;
    case Qt::RightButton: return tools::MouseButton::Right;
    case Qt::NoButton: return tools::MouseButton::None;
    default: return tools::MouseButton::Other;
    }
}

// Left wins when several buttons are held. A right button held alone is Other here, whereas
// buttonOf reports its press as Right.
tools::MouseButton heldOf(Qt::MouseButtons b) {
    if (b == Qt::NoButton) return tools::MouseButton::None;
    if (b & Qt::LeftButton) return tools::MouseButton::Left;
    return tools::MouseButton::Other;
}

// The hexadecimal value in the note has blue first, so C0 is the blue part and the colour is a
// pale yellow.
const QColor kLabelBack(0xFF, 0xFF, 0xC0);   // &HC0FFFF

} // namespace

// --- PlotSurface ---

PlotSurface::PlotSurface(tools::PointEditor* editor, std::function<void(std::function<void()>)> guard, QWidget* parent)
    : QWidget(parent), ed_(editor), guard_(std::move(guard)) {
    setObjectName(QStringLiteral("picQuadro"));
    setCursor(Qt::CrossCursor);
    // Moves must arrive with no button pressed too, for the tooltip and the position readouts.
    setMouseTracking(true);
    // paintEvent covers the whole widget with the background image, so Qt needn't erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(ed_, &tools::PointEditor::changed, this, qOverload<>(&QWidget::update));
}

// Returns a copy of the editor's axes moved to the scroll position, with width and height
// unchanged: axes from 0 to 100 with scaleLeft 20 become 20 to 120. Bottom is found by subtracting
// the height from the top because Y grows upwards.
tools::AxesLayout PlotSurface::panned() const {
    tools::AxesLayout L = ed_->axes;
    const double w = L.right - L.left, h = L.top - L.bottom;
    // Kept before L.left is overwritten, because the texts below are recognised by sitting exactly
    // on the old left edge.
    const double gauche = L.left;
    L.left = ed_->scaleLeft;
    L.right = ed_->scaleLeft + w;
    L.top = ed_->scaleTop;
    L.bottom = ed_->scaleTop - h;
    // The Y graduations and caption stay along the visible left edge while
    // the view is moved sideways, never cut by it.
    for (tools::AxesText& t : L.texts)
        if (!t.title && t.x == gauche) t.x = L.left;
    return L;
}

// The inverse of toPixel. Both must use the panned axes, or clicks would miss the drawn points as
// soon as the view is scrolled.
QPointF PlotSurface::toDrawing(const QPointF& p) const {
    const tools::AxesLayout L = panned();
    return {tools::fromPixelX(L, p.x(), width()), tools::fromPixelY(L, p.y(), height())};
}

QPointF PlotSurface::toPixel(double x, double y) const {
    const tools::AxesLayout L = panned();
    return {tools::toPixelX(L, x, width()), tools::toPixelY(L, y, height())};
}

// The rectangle's top left corner is offset in drawing units, with Y added since up is positive,
// but its side is a fixed number of pixels, so markers keep their size when zoomed. An index out
// of range gives an empty rectangle.
QRectF PlotSurface::markerRect(int i) const {
    if (i < 0 || i >= ed_->markerCount()) return {};
    const tools::Point2D& p = (*ed_->Points_Edites)[i];
    const QPointF corner = toPixel(p.X - ed_->Taille_Repere_X, p.Y + ed_->Taille_Repere_Y);
    const double s = ed_->config().markerPixels;
    return QRectF(corner, QSizeF(s, s));
}

// Segment i joins points i and i + 1, so segmentCount() must stay below the number of points for
// the second read to be valid.
QLineF PlotSurface::segmentLine(int i) const {
    if (i < 0 || i >= ed_->segmentCount()) return {};
    const tools::Point2D& a = (*ed_->Points_Edites)[i];
    const tools::Point2D& b = (*ed_->Points_Edites)[i + 1];
    return QLineF(toPixel(a.X, a.Y), toPixel(b.X, b.Y));
}

// Painted from back to front: background, spline, segments, markers, then the indicator. Markers
// therefore stay visible over the lines they sit on.
void PlotSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const tools::AxesLayout L = panned();
    // The background is drawn again only when the window or the size changes.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(L.left).arg(L.top).arg(L.right).arg(L.bottom)
                            .arg(width()).arg(height()).arg(L.ok);
    if (key != backgroundKey_ || background_.size() != size()) {
        background_ = QImage(size(), QImage::Format_RGB32);
        QPainter bp(&background_);
        tools::paintAxes(bp, L, QSizeF(size()));
        backgroundKey_ = key;
    }
    p.drawImage(0, 0, background_);
    // Without valid axes there is no usable scale for the points, so the background is all that is
    // shown.
    if (!L.ok) return;

    if (ed_->overlayVisible && !ed_->Courbe_Spline.empty()) {
        p.setPen(QPen(QColor(255, 255, 0), 1));
        QPolygonF curve;
        for (const tools::Point2D& s : ed_->Courbe_Spline) curve << toPixel(s.X, s.Y);
        p.drawPolyline(curve);
        if (ed_->chkSegnaPc) {
            p.setPen(QPen(QColor(255, 0, 255), 3));
            p.drawPoints(curve);
        }
    }
    // A flag list shorter than the points is allowed: an index past its end counts as not black
    // and the usual colour is used.
    auto black = [](const std::vector<bool>& v, int i) { return i < int(v.size()) && v[std::size_t(i)]; };
    for (int i = 0; i < ed_->segmentCount(); ++i) {
        p.setPen(QPen(black(ed_->segmentBlack, i) ? QColor(Qt::black) : QColor(255, 128, 0), 1));
        p.drawLine(segmentLine(i));
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < ed_->markerCount(); ++i) {
        p.setPen(QPen(black(ed_->markerBlack, i) ? QColor(Qt::black) : QColor(255, 0, 0), 3));
        p.drawRect(markerRect(i));
    }
    if (ed_->indicatorVisible) {
        p.setPen(QPen(ed_->config().indicator, 2));
        // The place follows the drawing but the size is fixed, 150 / 15 = 10 by 165 / 15 = 11
        // pixels.
        p.drawEllipse(QRectF(toPixel(ed_->indicatorLeft, ed_->indicatorTop), QSizeF(150 / kTwips, 165 / kTwips)));
    }
}

void PlotSurface::mousePressEvent(QMouseEvent* e) {
    const QPointF d = toDrawing(e->position());
    guard_([&] { ed_->mousePress(buttonOf(e->button()), d.x(), d.y()); });
}

void PlotSurface::mouseMoveEvent(QMouseEvent* e) {
    const QPointF d = toDrawing(e->position());
    // The tooltip is read after mouseMove, so it shows the text as that call left it.
    guard_([&] {
        ed_->mouseMove(heldOf(e->buttons()), d.x(), d.y());
        setToolTip(ed_->toolTip);
    });
}

// --- PointEditorWidget ---

PointEditorWidget::PointEditorWidget(tools::PointEditor* editor, QWidget* parent) : QWidget(parent), ed_(editor) {
    // Done before any handler can run, so that the editor has somewhere to send its messages.
    installEditorHost();
    setMouseTracking(true);
    // The surface is handed this widget's guard, so its mouse handlers run under the same
    // protection as the controls.
    surface_ = new PlotSurface(ed_, [this](std::function<void()> fn) { guard(fn); }, this);

    lblX_ = new QLabel(surface_);
    lblX_->setObjectName(QStringLiteral("lblX"));
    lblY_ = new QLabel(surface_);
    lblY_->setObjectName(QStringLiteral("lblY"));
    label1_ = new QLabel(surface_);
    label1_->setObjectName(QStringLiteral("Label1"));
    for (QLabel* l : {lblX_, lblY_, label1_}) {
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
    }
    lblX_->setGeometry(px(4920), px(180), px(735), px(255));
    lblY_->setGeometry(px(5940), px(180), px(735), px(255));
    label1_->setGeometry(px(120), px(180), px(3000), px(255));

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grille"));
    // The grid is the model's parent, which ties the model's lifetime to it.
    grid_->setModel(new tools::GrilleModel(ed_, grid_));
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setColumnWidth(0, px(420));
    grid_->setColumnWidth(1, px(1200));
    grid_->setColumnWidth(2, px(1200));
    grid_->verticalHeader()->setMinimumSectionSize(px(215));
    // Rows are 14 + 4 = 18 pixels high, leaving room for the text box that is laid over a cell.
    grid_->verticalHeader()->setDefaultSectionSize(px(215) + 4);
    // Mouse events in a table view go to its viewport, so a filter on the view itself wouldn't see
    // the clicks.
    grid_->viewport()->installEventFilter(this);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("txtEditPunti"));
    edit_->setFrame(false);
    edit_->setToolTip(QStringLiteral("Invio per confermare"));
    edit_->hide();
    // The typed text is copied to the editor before it judges the key. The result goes back to the
    // filter as the key to use, and remains 0 if the handler doesn't get as far as setting it.
    keys::KeyFilter::install(edit_, [this](std::int16_t key, const TextBoxRef& box) {
        std::int16_t out = 0;
        guard([&] {
            ed_->txtEditPunti = edit_->text();
            out = std::int16_t(ed_->editKeyPress(key, &box));
        });
        return out;
    });
    edit_->installEventFilter(this);   // runs before the key filter: Esc and Enter
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) { ed_->txtEditPunti = t; });

    hscroll2_ = new QScrollBar(Qt::Horizontal, this);
    hscroll2_->setObjectName(QStringLiteral("HScroll2"));
    hscroll2_->setRange(-15, 9);
    vscroll1_ = new QScrollBar(Qt::Vertical, this);
    vscroll1_->setObjectName(QStringLiteral("VScroll1"));
    // From 30 at its top to 1 at its bottom.
    vscroll1_->setRange(1, ed_->config().vscrollMax);
    vscroll1_->setInvertedAppearance(true);

    frame2_ = new QFrame(this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    check1_ = new QCheckBox(QStringLiteral("Spline On/Off"), frame2_);
    check1_->setObjectName(QStringLiteral("Check1"));
    segna_ = new QCheckBox(QStringLiteral("Points On/Off"), frame2_);
    segna_->setObjectName(QStringLiteral("chkSegnaPc"));
    segna_->setToolTip(QStringLiteral("Segna i punti della Spline"));
    hscroll3_ = new QScrollBar(Qt::Horizontal, frame2_);
    hscroll3_->setObjectName(QStringLiteral("HScroll3"));
    hscroll1_ = new QScrollBar(Qt::Horizontal, frame2_);
    hscroll1_->setObjectName(QStringLiteral("HScroll1"));
    hscroll1_->setRange(-5, ed_->config().zoomMax);
    label2_ = new QLabel(QStringLiteral("Zoom"), frame2_);
    label2_->setObjectName(QStringLiteral("Label2"));
    label3_ = new QLabel(QStringLiteral("-5              0              5"), frame2_);
    label3_->setObjectName(QStringLiteral("Label3"));
    label4_ = new QLabel(QStringLiteral("Spline"), frame2_);
    label4_->setObjectName(QStringLiteral("Label4"));
    label37_ = new QLabel(QStringLiteral("I I I I I I I I I I I I I I I I I I"), frame2_);
    label37_->setObjectName(QStringLiteral("Label37"));
    report_ = new QPushButton(QStringLiteral("Report"), frame2_);
    report_->setObjectName(QStringLiteral("Command2"));
    check1_->setGeometry(px(120), px(120), px(1575), px(255));
    segna_->setGeometry(px(120), px(480), px(1575), px(255));
    report_->setGeometry(px(1900), px(300), px(975), px(315));

    // The controls take the editor's values before their signals are connected, so filling them in
    // doesn't call the setters. Moving this below the connections would run them during
    // construction.
    sync();
    connect(ed_, &tools::PointEditor::changed, this, &PointEditorWidget::sync);
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) { guard([&] { ed_->setCheck1(on); }); });
    connect(segna_, &QCheckBox::toggled, this, [this](bool on) { guard([&] { ed_->setChkSegnaPc(on); }); });
    connect(hscroll1_, &QScrollBar::valueChanged, this, [this](int v) { guard([&] { ed_->setHScroll1(v); }); });
    connect(hscroll2_, &QScrollBar::valueChanged, this, [this](int v) { guard([&] { ed_->setHScroll2(v); }); });
    connect(vscroll1_, &QScrollBar::valueChanged, this, [this](int v) { guard([&] { ed_->setVScroll1(v); }); });
    connect(hscroll3_, &QScrollBar::valueChanged, this, [this](int v) { guard([&] { ed_->setHScroll3(v); }); });
    connect(report_, &QPushButton::clicked, this, [this] { guard([&] { ed_->Report(); }); });
}

void PointEditorWidget::guard(const std::function<void()>& fn) {
    safety::runHandler(fn);
}

// Shows the editor's state in the controls. A control set to the value the
// editor already holds runs nothing.
void PointEditorWidget::sync() {
    const tools::PointEditor& e = *ed_;
    lblX_->setText(e.lblX);
    lblY_->setText(e.lblY);
    label1_->setText(e.Label1);
    for (QLabel* l : {lblX_, lblY_}) {
        QPalette pal = l->palette();
        // An empty readout takes the ordinary button colour and so blends in; one with text stands
        // out in yellow.
        pal.setColor(QPalette::Window, l->text().isEmpty() ? palette().color(QPalette::Button) : kLabelBack);
        l->setPalette(pal);
    }
    for (QLabel* l : {lblX_, lblY_, label1_}) l->setVisible(e.labelsVisible);
    check1_->setChecked(e.Check1);
    segna_->setChecked(e.chkSegnaPc);
    // The range goes first, because a scroll bar clamps its value: setting 40 while the maximum is
    // still 30 would leave 30.
    hscroll3_->setRange(e.HScroll3Min, e.HScroll3Max);
    hscroll3_->setValue(e.HScroll3);
    hscroll1_->setValue(e.HScroll1);
    hscroll2_->setValue(e.HScroll2);
    vscroll1_->setValue(e.VScroll1);
    // This can hide the text box but not show it. Showing needs the cell's place and is done by
    // eventFilter on the mouse release.
    if (!e.editVisible && edit_->isVisible()) edit_->hide();
    // Setting the same text again would move the cursor to the end and drop the selection while
    // the user types.
    if (edit_->text() != e.txtEditPunti) edit_->setText(e.txtEditPunti);
}

// Places the controls either through the owner's placer_ or by editorLayout from this widget's own
// size. Both ways end by passing the surface's new size to the editor, recalculating its window
// and hiding the indicator, whose position belonged to the old view.
void PointEditorWidget::layOut() {
    if (placer_) {
        placer_();
        // The two boxes show their captions whole wherever they are placed.
        for (QCheckBox* c : {check1_, segna_})
            if (c->sizeHint().width() > c->width()) c->resize(c->sizeHint().width(), c->height());
        guard([&] {
            ed_->setSurfaceSize(surface_->width(), surface_->height());
            ed_->Calcule_Fenetre();
            ed_->indicatorVisible = false;
        });
        surface_->update();
        return;
    }
    tools::EditorSizes s;
    // The scales under the sliders take a line of this platform's font; the
    // frame under the drawing holds the lower one whole.
    const int ligne = std::max(px(s.labelHeight) - 4, label3_->fontMetrics().height());
    // Worked in pixels and turned back into twips: label3_ starts at px(740) = 49, so with a line
    // of 16 the frame needs (49 + 16 + 2) * 15 = 1005 twips. A larger standard height is kept.
    s.frame2Height = std::max(s.frame2Height, int((px(740) + ligne + 2) * kTwips));
    const tools::EditorPlaces p = tools::editorLayout(int(height() * kTwips), int(width() * kTwips), s);
    surface_->setGeometry(pxRect(p.picQuadro));
    frame2_->setGeometry(pxRect(p.frame2));
    hscroll2_->setGeometry(pxRect(p.hscroll2));
    vscroll1_->setGeometry(pxRect(p.vscroll1));
    grid_->setGeometry(pxRect(p.grille));
    hscroll1_->setGeometry(px(p.hscroll1Left), px(480), px(s.hscroll1Width), px(s.hscrollHeight));
    hscroll3_->setGeometry(px(p.hscroll3Left), px(120), px(s.hscroll1Width), px(s.hscrollHeight));
    label37_->setGeometry(px(p.label37Left), px(360), px(s.hscroll1Width), px(s.labelHeight) - 4);
    label3_->setGeometry(px(p.label3Left), px(740), px(s.hscroll1Width), ligne);
    // The graduations are marks, not words: their font fits their band.
    mise::policeDansSaHauteur(label37_);
    // The graduations and the scale under the sliders span their slider: the
    // letters are set closer where this platform's font is wider.
    for (QLabel* l : {label37_, label3_}) {
        QFont f = l->font();
        // Spacing from an earlier layout is cleared before measuring; otherwise the shrunken width
        // would be taken as the natural one and the result would change from one resize to the
        // next.
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        const double naturel = QFontMetricsF(f).horizontalAdvance(l->text());
        // Two pixels are held back. A text 110 wide in a place of 90, with 20 characters, gets (90
        // - 110) / 20 = -1 pixel per character.
        const double place = l->width() - 2;
        if (naturel > place && !l->text().isEmpty())
            f.setLetterSpacing(QFont::AbsoluteSpacing, (place - naturel) / l->text().size());
        l->setFont(f);
    }
    label2_->setGeometry(px(p.label2Left), px(480), px(s.label2Width), px(s.labelHeight));
    label4_->setGeometry(px(p.label4Left), px(120), px(s.label2Width), px(s.labelHeight));
    guard([&] {
        // The size is read after the surface's geometry is set, and must reach the editor before
        // Calcule_Fenetre works out the window from it.
        ed_->setSurfaceSize(surface_->width(), surface_->height());
        ed_->Calcule_Fenetre();
        ed_->indicatorVisible = false;
    });
    surface_->update();
}

void PointEditorWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

void PointEditorWidget::mouseMoveEvent(QMouseEvent* e) {
    // The surface handles its own moves, so a move arriving here means the pointer is beside the
    // drawing.
    guard([&] { ed_->mouseOutside(); });
    QWidget::mouseMoveEvent(e);
}

// Runs cell editing in two stages. A press in the grid tells the editor which cell was hit, and
// the release opens the text box over it if the editor then wants one. In the box, Enter, Esc or
// loss of focus hands the text back and hides it.
bool PointEditorWidget::eventFilter(QObject* watched, QEvent* ev) {
    if (watched == grid_->viewport()) {
        auto* me = static_cast<QMouseEvent*>(ev);
        if (ev->type() == QEvent::MouseButtonPress) {
            const QModelIndex idx = grid_->indexAt(me->position().toPoint());
            // The editor counts rows from 1 and the view from 0. A click below the last row has an
            // invalid index with row -1, so it is reported as row 0, column 0.
            guard([&] { ed_->grilleMouseDown(idx.row() + 1, idx.isValid() ? idx.column() : 0); });
            edit_->hide();
        } else if (ev->type() == QEvent::MouseButtonRelease) {
            guard([&] { ed_->grilleMouseUp(); });
            if (ed_->editVisible) {
                const auto c = ed_->Cellule_Editee;
                // Back from the editor's row number to the view's: its row 3 is index row 2.
                const QModelIndex idx = grid_->model()->index(c.row - 1, c.col);
                grid_->setCurrentIndex(idx);
                const QRect cell = grid_->visualRect(idx);
                // The text box is a child of this widget, not of the grid, so the cell's corner
                // has to be converted to this widget's coordinates.
                const QPoint at = grid_->viewport()->mapTo(this, cell.topLeft());
                edit_->setGeometry(at.x() + 1, at.y(), cell.width() - 1, cell.height() - 1);
                edit_->setText(ed_->txtEditPunti);
                edit_->show();
                // The grid is a sibling of the box, so the box is brought to the front to be seen
                // over it.
                edit_->raise();
                edit_->setFocus();
                // Typing replaces the cell's text; F2 or a double click edits it in place.
                edit_->selectAll();
            }
        }
    } else if (watched == edit_) {
        if (ev->type() == QEvent::MouseButtonDblClick ||
            (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F2)) {
            // The caret goes to the end with nothing selected, so typing adds to the text.
            // Returning true keeps the line edit from selecting a word on the double click.
            edit_->deselect();
            edit_->end(false);
            return true;
        }
        if (ev->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(ev)->key();
            // Both Enter keys are sent as 13 and Esc as 27. Returning true stops the key here;
            // passed on, Esc could reach the dialog and close it, and Enter could press its
            // default button.
            if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
                guard([&] {
                    ed_->txtEditPunti = edit_->text();
                    ed_->editKeyPress(k == Qt::Key_Escape ? 27 : 13);
                });
                edit_->hide();
                return true;
            }
        } else if (ev->type() == QEvent::FocusOut && edit_->isVisible()) {
            // Leaving the box by clicking or tabbing elsewhere hands over its text through
            // editLostFocus. A box already hidden is passed over, so nothing is handed over for
            // it.
            guard([&] {
                ed_->txtEditPunti = edit_->text();
                ed_->editLostFocus();
            });
            edit_->hide();
        }
    }
    // Grid events go on to the view after being noted here, so its own selection and scrolling
    // still work.
    return QWidget::eventFilter(watched, ev);
}

} // namespace vx::editors
