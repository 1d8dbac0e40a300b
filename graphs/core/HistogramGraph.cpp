#include "HistogramGraph.h"

#include "HistogramDisplayData.h"
#include "NumberFormat.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace Kelvo {
namespace {

// The most Y ticks drawn: a document's tick count is not trusted to be small.
constexpr int MaxTicks = 1000;

// Rectangles are filled in bands: Qt hands a fill of many rows to its thread pool, whose
// wake-ups cost more than the fill of one small picture, and a grid draws many of them.
constexpr int Band = 64;

void fillInBands(QPainter& g, const QRect& r, const QColor& color)
{
    for (int y = r.top(); y <= r.bottom(); y += Band)
        g.fillRect(QRect(r.left(), y, r.width(), std::min(Band, r.bottom() + 1 - y)), color);
}

void fillSurfaceInBands(QPainter& g, const QColor& color)
{
    const QPaintDevice* device = g.device();
    if (!device)
        return;
    g.save();
    g.resetTransform();
    g.setClipping(false);
    fillInBands(g, QRect(0, 0, device->width(), device->height()), color);
    g.restore();
}

// Lines in pieces of at most this many units, for the same reason: Qt's raster engine hands
// a line of more than about a hundred pixels to its thread pool.
constexpr double LinePiece = 48;

void drawLine(QPainter& g, QPointF from, QPointF to, const QPen& pen)
{
    g.setPen(pen);
    const QLineF whole(from, to);
    // A line of 100 units gets ceil(100 / 48) = 3 pieces and a point still gets one. The cap on
    // the length keeps the count small enough for an int; beyond it the pieces just grow longer.
    const int pieces = std::max(1, int(std::ceil(std::min(whole.length(), 1e6) / LinePiece)));
    // The last piece ends at `to` itself, so rounding in pointAt cannot leave the line short.
    for (int k = 0; k < pieces; ++k)
        g.drawLine(whole.pointAt(double(k) / pieces), k + 1 == pieces ? to : whole.pointAt(double(k + 1) / pieces));
}

// The pixels a one-unit line from (x1, y) to (x2, y) lights on a raster surface without
// transform, clip or antialiasing, where y is a whole row: the raster engine takes the ends
// in 64ths of a pixel, cut toward zero, and lights every pixel from the one holding the left
// end to the one holding the right end. Nothing when that rule does not surely hold (ends
// outside the surface, or ends within one 64th, which Qt draws as a dot or not at all).
std::optional<QRect> rowPixels(const QPainter& g, double x1, double x2, double y)
{
    const QPaintDevice* device = g.device();
    const QPaintEngine* engine = g.paintEngine();
    if (!device || !engine || engine->type() != QPaintEngine::Raster || device->devicePixelRatio() != 1 ||
        g.combinedTransform().type() != QTransform::TxNone || g.hasClipping() ||
        g.testRenderHint(QPainter::Antialiasing) || y != std::floor(y))
        return std::nullopt;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    if (!(left >= 0) || !(right < device->width()))
        return std::nullopt;
    const int from = int(left * 64), to = int(right * 64);
    if (from == to)
        return std::nullopt;
    return QRect(QPoint(from >> 6, int(y)), QPoint(to >> 6, int(y)));
}

// The deviation of class i: the first column of the deviations, 0 where there is none.
double deviationOf(const DoubleTable& deviations, int i)
{
    return i < deviations.Rows() && deviations.Columns() > 0 ? deviations(i, 0) : 0.0;
}

} // namespace

HistogramGraph::HistogramGraph(GraphHost* host) : BaseGraph(host) {}

void HistogramGraph::DrawGraphic(QPainter& g, const QRect& target, const GraphData& graph)
{
    const auto* data = dynamic_cast<const HistogramDisplayData*>(&graph);
    if (!data)
        return;
    const GraphDetails& details = data->Details();
    bars.clear();
    fillSurfaceInBands(g, details.BackgroundColor.ToQColor());
    PrepareFonts(g, 8.0);
    const QColor fore = details.ForeColor.ToQColor();

    const int n = int(data->Intervals().size());
    PlacePlot(target, n, details.TicksY);
    DrawAxes(g, n, QPen(fore, 1));
    DrawClassLabels(g, *data, fore);
    DrawTitles(g, details, fore);

    const int series = details.GetNthSelectedIndex(1);
    if (series < 0)
        return;
    DrawYTitle(g, *data, fore);
    DrawGraphHelper(g, *data, series);
}

void HistogramGraph::PlacePlot(const QRect& target, int classCount, int ticks)
{
    BaseX = target.left() + plotMarginLeft;
    LengthX = target.width() - plotMarginLeft - graphMarginRight - 2;
    LengthY = target.height() - graphMarginTop - graphMarginLegendHeight - graphMarginBottom - 2;
    BaseY = target.top() + graphMarginTop + LengthY;
    slot = classCount > 0 ? LengthX / classCount : 0.0;
    ticksY = std::clamp(ticks, 1, MaxTicks);
}

// The Y axis with its ticks, the X axis with a tick at its start and at each slot's end; no frame.
void HistogramGraph::DrawAxes(QPainter& g, int classCount, const QPen& axisPen)
{
    const double top = BaseY - LengthY, spacing = LengthY / ticksY;
    drawLine(g, QPointF(BaseX, BaseY), QPointF(BaseX, top), axisPen);
    for (int i = 0; i <= ticksY; ++i)
        drawLine(g, QPointF(BaseX - 5, BaseY - i * spacing), QPointF(BaseX, BaseY - i * spacing), axisPen);
    drawLine(g, QPointF(BaseX, BaseY), QPointF(BaseX + LengthX, BaseY), axisPen);
    drawLine(g, QPointF(BaseX, BaseY), QPointF(BaseX, BaseY + 5), axisPen);
    for (int i = 1; i <= classCount; ++i)
        drawLine(g, QPointF(BaseX + 1 + i * slot, BaseY), QPointF(BaseX + 1 + i * slot, BaseY + 5), axisPen);
}

void HistogramGraph::DrawClassLabels(QPainter& g, const HistogramDisplayData& data, const QColor& fore)
{
    const std::vector<Histogram::HistogramInterval>& classes = data.Intervals();
    for (size_t i = 0; i < classes.size(); ++i) {
        const QString label = classes[i].ToString();
        const double w = MeasureString(g, label, fontCurrent).width();
        MoveTo(BaseX + 2 + double(i) * slot + slot / 2 - w / 2, BaseY + 14);
        DrawString(g, label, fore);
    }
}

// The X title centred under the plot, the graph title centred above it.
void HistogramGraph::DrawTitles(QPainter& g, const GraphDetails& details, const QColor& fore)
{
    const QString xTitle = details.Items.value(0).LabelName + QStringLiteral(" (Class limits)");
    MoveTo(BaseX + LengthX / 2 - MeasureString(g, xTitle, fontCurrent).width() / 2, BaseY + 30);
    DrawString(g, xTitle, fore);
    const QSizeF titleSize = MeasureString(g, details.Title(), fontTitle);
    MoveTo(BaseX + LengthX / 2 - int(titleSize.width()) / 2, BaseY - LengthY - int(titleSize.height()) - 5);
    DrawString(g, details.Title(), fore, fontTitle);
}

void HistogramGraph::DrawYTitle(QPainter& g, const HistogramDisplayData& data, const QColor& fore)
{
    MoveTo(BaseX - 60, BaseY - LengthY / 2 - 4);
    DrawStringVertical(g, data.YUnits(), fore, fontCurrent);
}

void HistogramGraph::DrawGraphHelper(QPainter& g, const HistogramDisplayData& data, int series)
{
    const GraphDetails& details = data.Details();
    const GraphItemDetails& item = details.Items[series];
    const DoubleTable& table = data.DataItems();
    const DoubleTable& deviations = data.Deviations();
    const int n = std::min(int(data.Intervals().size()), table.Columns() > series ? table.Rows() : 0);

    const double M = item.AutoScaling ? ScaleMaximum(data, series, n) : item.ScaleMax;
    // Nothing to scale by: the bars are left out, the labels show 0 to 1.
    const bool scalable = std::isfinite(M) && M > 0;
    yMaximum = scalable ? M : 1.0;
    const double plotTop = BaseY - LengthY;

    const QColor color = item.TraceColor.ToQColor();
    QColor fill = color;
    fill.setAlpha(details.Lines() ? 90 : 60);
    const QPen outline(color, 1), fillPen(fill, 1);
    const double step = details.Lines() ? std::max(details.LineStep(), 1) : 1.0;
    const double b = details.Factor() * slot;
    const double firstLeft = BaseX + (slot - 1 - b) / 2 + 2;

    bars.assign(size_t(std::max(n, 0)), Bar{});
    for (int i = 0; scalable && i < n; ++i) {
        Bar& bar = bars[size_t(i)];
        bar.left = firstLeft + i * slot;
        bar.width = b;
        const double v = table(i, series);
        if (v == 0 || !std::isfinite(v))
            continue;
        bar.drawn = true;
        // Heights are scaled in floating point; the device rounds them to its unit.
        bar.top = std::clamp(BaseY - v * LengthY / yMaximum, plotTop, BaseY);
        DrawBarOutline(g, bar, outline);
        PlaceErrorBar(bar, v, deviationOf(deviations, i), plotTop);
        FillBar(g, bar, fillPen, details.Lines(), step);
    }
    if (showErrorBar)
        DrawErrorBars(g);
    DrawYLabels(g, details.ForeColor.ToQColor());
}

// The largest of the first value and of every value with, when error bars are shown, its
// deviation and one unit more. A class without a number (NaN) counts for nothing, the first
// one included.
double HistogramGraph::ScaleMaximum(const HistogramDisplayData& data, int series, int classCount) const
{
    const DoubleTable& table = data.DataItems();
    const DoubleTable& deviations = data.Deviations();
    std::optional<double> M;
    const auto take = [&](double candidate) {
        if (!std::isnan(candidate))
            M = M ? std::max(*M, candidate) : candidate;
    };
    for (int i = 0; i < classCount; ++i) {
        const double v = table(i, series);
        if (std::isnan(v))
            continue;
        const double d = deviationOf(deviations, i);
        if (!M)
            take(v);
        take(showErrorBar ? v + d + 1.0 : v);
    }
    return M.value_or(0.0);
}

// Up the left side, across the top, down the right side; the bottom stays open.
void HistogramGraph::DrawBarOutline(QPainter& g, const Bar& bar, const QPen& outline)
{
    const double L = bar.left, R = bar.left + bar.width;
    drawLine(g, QPointF(L, BaseY - 1), QPointF(L, bar.top), outline);
    drawLine(g, QPointF(L, bar.top), QPointF(R, bar.top), outline);
    drawLine(g, QPointF(R, bar.top), QPointF(R, BaseY - 1), outline);
}

// The error bar's ends around the bar's top, kept within the plot.
void HistogramGraph::PlaceErrorBar(Bar& bar, double value, double deviation, double plotTop) const
{
    if (deviation == 0 || !std::isfinite(deviation))
        return;
    bar.hasErrorBar = true;
    bar.lower = BaseY - (value - deviation) * LengthY / yMaximum;
    if (bar.lower > BaseY) {
        bar.lower = BaseY - 1;
        bar.lowerClamped = true;
    }
    bar.upper = BaseY - (value + deviation) * LengthY / yMaximum;
    if (bar.upper < plotTop) {
        bar.upper = plotTop;
        bar.upperClamped = true;
    }
}

// Hatched: a line every step above the axis. Solid: a line at every unit from the axis up,
// which on a raster surface is one rectangle of the same pixels (a line per row cost most of
// a grid's redraw). The rows are drawn whole, not in pieces: where pieces meet, a pixel
// would take the colour twice.
void HistogramGraph::FillBar(QPainter& g, Bar& bar, const QPen& fill, bool hatched, double step)
{
    const double x1 = bar.left + 1, x2 = bar.left + bar.width - 1;
    if (hatched) {
        for (double y = BaseY - step; y > bar.top; y -= step)
            drawLine(g, QPointF(x1, y), QPointF(x2, y), fill);
        return;
    }
    if (bar.top < BaseY)
        if (const std::optional<QRect> row = rowPixels(g, x1, x2, BaseY)) {
            const int rows = int(BaseY - std::floor(bar.top));
            fillInBands(g, row->adjusted(0, 1 - rows, 0, 0), fill.color());
            bar.filledAsRectangle = true;
            return;
        }
    g.setPen(fill);
    for (double y = BaseY; y > bar.top; y -= 1)
        g.drawLine(QPointF(x1, y), QPointF(x2, y));
}

void HistogramGraph::DrawErrorBars(QPainter& g)
{
    for (const Bar& bar : bars) {
        if (!bar.hasErrorBar)
            continue;
        const double x = bar.left + bar.width / 2;
        const double w = std::max(bar.width / 2, 5.0);
        if (!bar.upperClamped)
            drawLine(g, QPointF(x - w, bar.upper), QPointF(x + w, bar.upper), pen);
        if (!bar.lowerClamped)
            drawLine(g, QPointF(x - w, bar.lower), QPointF(x + w, bar.lower), pen);
        // The stem runs to the clamped ends, so a stem without a cap shows a deviation that goes
        // on past the plot.
        drawLine(g, QPointF(x, bar.lower), QPointF(x, bar.upper), pen);
    }
}

void HistogramGraph::DrawYLabels(QPainter& g, const QColor& fore)
{
    const double spacing = LengthY / ticksY;
    for (int i = 0; i <= ticksY; ++i) {
        MoveTo(BaseX - 32, BaseY - 7 - i * spacing);
        DrawString(g, Platform::Number::Fixed(i * yMaximum / ticksY, 0), fore);
    }
}

} // namespace Kelvo
