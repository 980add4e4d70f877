#pragma once
// Picture3, the 3D view of the block form and of the configuration form: it
// shows the picture of a view (vx::v3d::Vue3D) on a black background and
// hands its mouse and key events to it. A render turn asked for by the view
// runs once the event loop is idle again; a hidden view renders nothing.
#include "view3d/viewer.h"

#include <QWidget>

namespace vx::ui {

class Vue3DWidget : public QWidget {
    Q_OBJECT
public:
    explicit Vue3DWidget(v3d::Vue3D& vue, QWidget* parent = nullptr);
    ~Vue3DWidget() override;
    v3d::Vue3D& vue() { return vue_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    v3d::Vue3D& vue_;
};

} // namespace vx::ui
