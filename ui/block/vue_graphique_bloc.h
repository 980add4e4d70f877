#pragma once
// A chart view of the block form (top, front or section view) drawn with Qt
// Charts over its chart model (bloc_graphique.h): six XY lines from the
// grid's column pairs (an empty cell adds no point), their colours, widths
// and dash-dot lines, the white bold title, the point markers, the fixed
// vertical maximum and the plot rectangle when the zoom has taken it over.
// The widget carries the chart's name ("MSChart1") as its objectName.
//
// A pointer move over the top or the front view runs the value tool tip; a
// double click runs "&Elargir 2D". The hit test is our own: see Touche.
#include "ui/block/bloc_graphique.h"
#include "ui/block/bloc_vues.h"

#include <QChartView>
#include <QList>
#include <QPointer>
#include <QVector>

class QLineSeries;
class QValueAxis;
class QXYSeries;
class QChart;

namespace vx::bloc {

// A drawn series and, for each of its points, the grid row it came from.
struct SerieColonne {
    QXYSeries* serie = nullptr;
    int colonneX = 1;         // the series' X column in the grid
    QVector<int> lignes;
};

// What lies under a position of the chart (scene coordinates): a data point
// within 4 pixels (kind 7, the series' X column, the point's row), else a
// series line within 3 pixels (kind 5, the X column, the row of the nearer
// end), the title (1), the plot (4), an axis line (9) or its labels (10,
// first index 1 for the horizontal axis, 2 for the vertical one), else the
// chart (0). The materials form's charts use it too.
Touche toucheGraphique(QChart* chart, const QList<SerieColonne>& series, const QPointF& position);

class VueGraphiqueBloc : public QChartView {
    Q_OBJECT
public:
    explicit VueGraphiqueBloc(GraphiqueBloc& model, QWidget* parent = nullptr);

    GraphiqueBloc* model() const { return model_; }
    QLineSeries* serie(int k) const { return series_.at(k - 1); }   // k from 1 to 6
    QValueAxis* axeX() const { return axeX_; }
    QValueAxis* axeY() const { return axeY_; }

    // Draws the model now.
    void refresh();
    // The hit test at a position of the view's viewport.
    Touche toucheEn(const QPoint& position) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void refreshData();
    void refreshDisplay();
    void updatePlotArea();
    void reportPlotArea();

    QPointer<GraphiqueBloc> model_;
    QList<QLineSeries*> series_;
    QList<SerieColonne> colonnes_;
    QValueAxis* axeX_ = nullptr;
    QValueAxis* axeY_ = nullptr;
};

} // namespace vx::bloc
