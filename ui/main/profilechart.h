#pragma once
// A view of a profile chart model (geometry/profilechart.h) drawn with Qt
// Charts: an XY line for the outline of columns 1-2, a second line for the
// profile of columns 3-4 when the grid has them, points when "Points On" is
// ticked, axes with the model's scales and colours, and the model's plot
// rectangle (its right bound 6500 is the 100 % zoom) mapped onto the widget.
// The widget carries the chart's name ("MSChart1", "MSChart3") as its objectName.
#include "geometry/profilechart.h"

#include <QChartView>
#include <QPointer>

class QLineSeries;
class QValueAxis;

namespace vx {

class Control;

class ProfileChartView : public QChartView {
    Q_OBJECT
public:
    explicit ProfileChartView(ProfileChart& model, QWidget* parent = nullptr);

    ProfileChart* model() const { return model_; }
    QLineSeries* outlineSeries() const { return outline_; }
    QLineSeries* profileSeries() const { return profile_; }
    QValueAxis* axisX() const { return axisX_; }
    QValueAxis* axisY() const { return axisY_; }

    // Points drawn on the lines. The view follows the "Points On" toggle
    // (Togglebutton1 of the main window's model) from its creation.
    bool pointsVisible() const { return pointsVisible_; }
    void setPointsVisible(bool on);
    void followPointsToggle(Control& toggle);

    // Draws the model now (changes of the model are otherwise drawn once the
    // event loop runs, however many there were).
    void refresh();

    // The point of the model under a position of the view, within `tolerance`
    // pixels: {series, row} (series 1 the outline of columns 1-2, 2 the
    // profile of columns 3-4; rows from 1), the nearest one; {0, 0} for none.
    std::pair<int, int> pointAt(QPointF pos, double tolerance = 5) const;

    // The plot rectangle, in pixels, for the model's plot bounds.
    QRectF plotRectFor(double left, double right) const;
    // Bands along the top and the bottom of the view kept free of the plot
    // and its labels, for the boxes that the window lays over the chart.
    void setReservedBands(int top, int bottom);
    // The plot rectangle at 100 % with the room of its axis labels: what no
    // box laid over the chart may cover.
    QRectF labelledRect() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    // A chart whose scales changed while it was hidden lays its axes out
    // again as it shows, so that no label of the former scale stays.
    void showEvent(QShowEvent* e) override;

private:
    void scheduleRefresh();
    void refreshData();
    void refreshDisplay();
    void updatePlotArea();
    void spaceXLabels(double plotWidth);

    QPointer<ProfileChart> model_;
    QLineSeries* outline_ = nullptr;
    QLineSeries* profile_ = nullptr;
    QValueAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    bool pointsVisible_ = false;
    bool pending_ = false;
    int topBand_ = 0;
    int bottomBand_ = 0;
};

} // namespace vx
