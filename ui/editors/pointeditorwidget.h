#pragma once
// The point editor's window part: the drawing surface `picQuadro`, the grid
// `Grille` with its edit box, the spline and zoom controls and the pan bars,
// all views over one PointEditor. Each widget carries its control's name as
// objectName; every event goes to the editor inside a guard.
#include "tools/pointeditor.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QFrame;

namespace vx::editors {

// The drawing surface: the background drawn by the axes layout (cached), the
// spline overlay, the segments, the markers and the hover indicator, all
// painted from the editor's state.
class PlotSurface : public QWidget {
    Q_OBJECT
public:
    explicit PlotSurface(tools::PointEditor* editor, std::function<void(std::function<void()>)> guard,
                         QWidget* parent = nullptr);
    // Drawing units of a pixel position and back, in the panned window.
    QPointF toDrawing(const QPointF& px) const;
    QPointF toPixel(double x, double y) const;
    // The marker of point i as drawn (pixels); empty when there is none.
    QRectF markerRect(int i) const;
    // The segment i as drawn (pixels).
    QLineF segmentLine(int i) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    tools::AxesLayout panned() const;
    tools::PointEditor* ed_;
    std::function<void(std::function<void()>)> guard_;
    QImage background_;
    QString backgroundKey_;
};

class PointEditorWidget : public QWidget {
    Q_OBJECT
public:
    explicit PointEditorWidget(tools::PointEditor* editor, QWidget* parent = nullptr);
    tools::PointEditor& editor() { return *ed_; }
    PlotSurface* surface() const { return surface_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* editBox() const { return edit_; }

    // Lays the parts out for the current size and redraws the zoom window.
    void layOut();
    // A form with a fixed layout of its own places the parts itself (by
    // their object names); the profile editor's layout is then not applied.
    void setPlacer(std::function<void()> placer) { placer_ = std::move(placer); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void guard(const std::function<void()>& fn);
    void sync();
    tools::PointEditor* ed_;
    PlotSurface* surface_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel *lblX_ = nullptr, *lblY_ = nullptr, *label1_ = nullptr;
    QCheckBox *check1_ = nullptr, *segna_ = nullptr;
    QScrollBar *hscroll1_ = nullptr, *hscroll2_ = nullptr, *vscroll1_ = nullptr, *hscroll3_ = nullptr;
    QLabel *label2_ = nullptr, *label3_ = nullptr, *label4_ = nullptr, *label37_ = nullptr;
    QPushButton* report_ = nullptr;
    QFrame* frame2_ = nullptr;
    std::function<void()> placer_;
};

} // namespace vx::editors
