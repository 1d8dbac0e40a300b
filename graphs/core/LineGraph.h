#pragma once
#include "BaseGraph.h"
#include "CurvePixels.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <array>
#include <optional>
#include <vector>

namespace Kelvo {

class GraphItemDetails;

// Draws a graph document as a line graph: a framed plot with ticks, X labels and title, the
// graph title, and per series a dashed curve, optional error bars, a Y label column with its
// vertical title, and a legend entry under the plot.
class LineGraph : public BaseGraph {
public:
    enum class AxisNumberType : int { Integer = 0, Float1 = 1, Float2 = 2, Float3 = 3 };

    // The dash patterns: five patterns of 64 one-unit cells, pattern 0 solid.
    static constexpr int PatternCount = 5;
    static constexpr int PatternCells = 64;
    // Cell 1 to 64 of a pattern is on (drawn) or off.
    static bool PatternCellOn(int pattern, int cell);

    // The most series a line graph shows.
    static constexpr int MaxSeries = 5;

    explicit LineGraph(GraphHost* host);

    void DrawGraphic(QPainter& g, const QRect& target, const GraphData& data) override;

    // The state a drawing leaves behind, for inspection.
    int LegendBandHeight() const { return graphMarginLegendHeight; }
    double LabelColumnOffset() const { return PosXxnums; }

    // On raster surfaces the curves' pixels are worked out by the renderer (the default) or, when
    // off, every piece of a curve goes to the painter. Both give the same picture.
    void SetCurvePixels(bool on) { curvePixels = on; }

    // The left margin for the series' digits and decimals.
    static int LeftMargin(const GraphData& data);

    // A bar of one series: its lower and upper end.
    struct ErrorBar {
        QPointF lower;
        QPointF upper;
    };

    static constexpr int graphLegendMarginTop = 15;
    static constexpr int graphLegendEntrySpacing = 20;

private:
    struct Series;

    // Where curves go: the device pixels of a raster surface, or the painter.
    struct CurveTarget {
        bool raster = false;
        QPoint offset; // from the painter's coordinates to the device's
        QRect device;
        double merge = 0; // vertices this close go into one
    };
    struct Prepared {
        double Ymin = 0, Ymax = 0;
        std::vector<QPointF> points;
        std::vector<ErrorBar> bars;
        std::optional<CurvePixels> pixels;
    };

    // The steps of a drawing, in their order.
    std::vector<Series> ChooseSeries(const GraphData& data) const;
    void LayOutLegendRows(QPainter& g, const QRect& target, const std::vector<Series>& series);
    QRect PlacePlot(const QRect& target, const GraphData& data);
    void DrawFrameAndTicks(QPainter& g, const QPen& forePen);
    void FindXRange(const GraphData& data);
    void FillErrorMatrix(const GraphData& data);
    void DrawXLabels(QPainter& g, const GraphData& data, const QColor& fore);
    void DrawXAxisTitle(QPainter& g, const QString& title, const QColor& fore);
    void DrawGraphTitle(QPainter& g, const QRect& plot, const QString& title, const QColor& fore);
    void DrawAllSeries(QPainter& g, const QRect& target, const GraphData& data, std::vector<Series>& series);
    // The steps of one series.
    void DrawClippedCurve(QPainter& g, bool showErrorBars, const Series& series, const Prepared& prepared,
                          const CurveTarget& curveTarget);
    double DrawYLabels(QPainter& g, const Series& series, double Ymin, double Ymax);
    void DrawYAxisTitle(QPainter& g, const Series& series, double offset);
    void DrawLegendEntry(QPainter& g, const QRect& target, const Series& series);

    CurveTarget CurveTargetOf(const QPainter& g) const;
    Prepared PrepareSeries(const GraphData& data, const Series& series, const CurveTarget& target) const;
    void DrawGraphHelper(QPainter& g, const QRect& target, bool showErrorBars, const Series& series,
                         const Prepared& prepared, const CurveTarget& curveTarget);
    void DrawCurve(QPainter& g, const std::vector<QPointF>& points, int pattern, const QPen& pen, double merge) const;
    template <typename Emit>
    void WalkCurve(const std::vector<QPointF>& points, int pattern, double merge, Emit&& out) const;
    void DrawErrorBars(QPainter& g, const std::vector<ErrorBar>& bars, const QPen& pen, double plotHeight,
                       double plotBottom);
    int SeriesCount(const GraphData& data) const;

    bool curvePixels = true;
    int graphMarginLegendHeight = 60;
    int legendPosY = 0;
    int legendStylePosY = 0;
    bool legendPlaced = false;
    int legendX = 0;
    double PosXxnums = 0;
    int patternLegX_init = 0;

    // Plot rectangle of the current drawing.
    double BaseX = 0, BaseY = 0, LengthX = 0, LengthY = 0;
    double Xmin = 0, Xmax = 0;
    int ticksX = 1, ticksY = 1;
    // Error matrix of the current drawing (rows by data columns), empty when no bar is chosen.
    std::vector<double> errors;
    int errorColumns = 0;
};

} // namespace Kelvo
