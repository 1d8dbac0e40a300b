#pragma once
#include "BaseGraph.h"

#include <QPen>
#include <QRectF>
#include <vector>

namespace Kelvo {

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
    };
    const std::vector<Bar>& Bars() const { return bars; }
    double YMaximum() const { return yMaximum; }
    QRectF Plot() const { return QRectF(BaseX, BaseY - LengthY, LengthX, LengthY); }

private:
    void DrawGraphHelper(QPainter& g, const HistogramDisplayData& data, int series);
    void DrawErrorBars(QPainter& g);

    bool showErrorBar = false;
    QPen pen{QColor(Qt::black), 1};
    double BaseX = 0, BaseY = 0, LengthX = 0, LengthY = 0, slot = 0;
    int ticksY = 1;
    double yMaximum = 0;
    std::vector<Bar> bars;
};

} // namespace Kelvo
