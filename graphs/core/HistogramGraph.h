#pragma once
#include "BaseGraph.h"

#include <QPen>
#include <QRectF>
#include <vector>

namespace Kelvo {

class GraphDetails;
class HistogramDisplayData;

// Draws one histogram cell as a bar chart: a slot per diameter class, a bar per class with a
// value, hatched or filled, optional error bars, class labels under the bars and Y labels.
// Any other document draws nothing.
class HistogramGraph : public BaseGraph {
public:
    explicit HistogramGraph(GraphHost* host = nullptr);

    void DrawGraphic(QPainter& g, const QRect& target, const GraphData& data) override;

    void setShowErrorBar(bool show) { showErrorBar = show; }
    // The pen of the error bars and their caps (the window's own).
    void setPen(const QPen& p) { pen = p; }

    static constexpr int graphMarginLegendHeight = 40;
    static constexpr int plotMarginLeft = 90;

    // One class's bar as drawn, for inspection.
    struct Bar {
        double left = 0, width = 0, top = 0;
        bool drawn = false;
        bool hasErrorBar = false;
        double lower = 0, upper = 0;
        bool lowerClamped = false, upperClamped = false;
        bool filledAsRectangle = false; // a solid fill drawn as one rectangle
    };
    const std::vector<Bar>& Bars() const { return bars; }
    double YMaximum() const { return yMaximum; }
    QRectF Plot() const { return QRectF(BaseX, BaseY - LengthY, LengthX, LengthY); }

private:
    // The steps of a drawing, in order.
    void PlacePlot(const QRect& target, int classCount, int ticks);
    void DrawAxes(QPainter& g, int classCount, const QPen& axisPen);
    void DrawClassLabels(QPainter& g, const HistogramDisplayData& data, const QColor& fore);
    void DrawTitles(QPainter& g, const GraphDetails& details, const QColor& fore);
    void DrawYTitle(QPainter& g, const HistogramDisplayData& data, const QColor& fore);
    void DrawGraphHelper(QPainter& g, const HistogramDisplayData& data, int series);
    // The steps of the bars.
    double ScaleMaximum(const HistogramDisplayData& data, int series, int classCount) const;
    void DrawBarOutline(QPainter& g, const Bar& bar, const QPen& outline);
    void PlaceErrorBar(Bar& bar, double value, double deviation, double plotTop) const;
    void FillBar(QPainter& g, Bar& bar, const QPen& fill, bool hatched, double step);
    void DrawErrorBars(QPainter& g);
    void DrawYLabels(QPainter& g, const QColor& fore);

    bool showErrorBar = false;
    QPen pen{QColor(Qt::black), 1};
    double BaseX = 0, BaseY = 0, LengthX = 0, LengthY = 0, slot = 0;
    int ticksY = 1;
    double yMaximum = 0;
    std::vector<Bar> bars;
};

} // namespace Kelvo
