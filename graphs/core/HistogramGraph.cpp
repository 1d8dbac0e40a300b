/*
 * Paints one histogram cell in two steps: DrawGraphic clears the surface, works out the plot area,
 * slot width and tick count, and draws axes and titles; DrawGraphHelper then scales one table
 * column and draws bars and Y labels. The geometry passes between them in members, so the helper
 * is valid only after DrawGraphic has set them for the same target. Each bar's limits are recorded
 * while it is drawn, and the error bars are painted from that record. Device Y grows downward, so
 * a larger value has a smaller coordinate.
 */
#include "HistogramGraph.h"

#include "HistogramDisplayData.h"
#include "NumberFormat.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Kelvo {
namespace {

// The most Y ticks drawn: a document's tick count is not trusted to be small.
constexpr int MaxTicks = 1000;

// The whole surface in bands: Qt hands a fill of many rows to its thread pool, whose wake-ups
// cost more than the fill of one small picture, and a grid draws many of them.
void fillSurfaceInBands(QPainter& g, const QColor& color)
{
    const QPaintDevice* device = g.device();
    if (!device)
        return;
    constexpr int Band = 64;
    g.save();
    // Without the transform and the clip, band coordinates are device pixels and reach the whole
    // surface; save and restore give the caller's state back.
    g.resetTransform();
    g.setClipping(false);
    // A surface 200 high is filled in bands of 64, 64, 64 and 8.
    for (int y = 0; y < device->height(); y += Band)
        g.fillRect(QRect(0, y, device->width(), std::min(Band, device->height() - y)), color);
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

} // namespace

HistogramGraph::HistogramGraph(GraphHost* host) : BaseGraph(host) {}

void HistogramGraph::DrawGraphic(QPainter& g, const QRect& target, const GraphData& graph)
{
    const auto* data = dynamic_cast<const HistogramDisplayData*>(&graph);
    if (!data)
        return;
    const GraphDetails& details = data->Details();
    // Cleared before the series is looked up, so a document without one leaves no bars of the
    // previous drawing in Bars().
    bars.clear();
    fillSurfaceInBands(g, details.BackgroundColor.ToQColor());
    PrepareFonts(g, 8.0);
    const QColor fore = details.ForeColor.ToQColor();
    const QPen axisPen(fore, 1);

    BaseX = target.left() + plotMarginLeft;
    const double top = target.top() + graphMarginTop;
    LengthX = target.width() - plotMarginLeft - graphMarginRight - 2;
    LengthY = target.height() - graphMarginTop - graphMarginLegendHeight - graphMarginBottom - 2;
    BaseY = top + LengthY;
    const int n = int(data->Intervals().size());
    slot = n > 0 ? LengthX / n : 0.0;
    // At least 1, because both the tick spacing and the Y labels divide by it.
    ticksY = std::clamp(details.TicksY, 1, MaxTicks);
    const double spacing = LengthY / ticksY;

    // Y axis and its ticks
    drawLine(g, QPointF(BaseX, BaseY), QPointF(BaseX, top), axisPen);
    for (int i = 0; i <= ticksY; ++i)
        drawLine(g, QPointF(BaseX - 5, BaseY - i * spacing), QPointF(BaseX, BaseY - i * spacing), axisPen);
    // X axis and a tick at each slot's end
    drawLine(g, QPointF(BaseX, BaseY), QPointF(BaseX + LengthX, BaseY), axisPen);
    drawLine(g, QPointF(BaseX, BaseY), QPointF(BaseX, BaseY + 5), axisPen);
    for (int i = 1; i <= n; ++i)
        drawLine(g, QPointF(BaseX + 1 + i * slot, BaseY), QPointF(BaseX + 1 + i * slot, BaseY + 5), axisPen);

    // class labels
    for (int i = 0; i < n; ++i) {
        const QString label = data->Intervals()[size_t(i)].ToString();
        const double w = MeasureString(g, label, fontCurrent).width();
        MoveTo(BaseX + 2 + i * slot + slot / 2 - w / 2, BaseY + 14);
        DrawString(g, label, fore);
    }
    // X title
    const QString xTitle = details.Items.value(0).LabelName + QStringLiteral(" (Class limits)");
    MoveTo(BaseX + LengthX / 2 - MeasureString(g, xTitle, fontCurrent).width() / 2, BaseY + 30);
    DrawString(g, xTitle, fore);
    // graph title
    const QSizeF titleSize = MeasureString(g, details.Title(), fontTitle);
    MoveTo(BaseX + LengthX / 2 - int(titleSize.width()) / 2, top - int(titleSize.height()) - 5);
    DrawString(g, details.Title(), fore, fontTitle);

    // A negative index ends the drawing here: axes, class labels and titles are already painted,
    // while the Y title, the bars and the Y labels are left out.
    const int series = details.GetNthSelectedIndex(1);
    if (series < 0)
        return;
    MoveTo(BaseX - 60, BaseY - LengthY / 2 - 4);
    DrawStringVertical(g, data->YUnits(), fore, fontCurrent);
    DrawGraphHelper(g, *data, series);
}

void HistogramGraph::DrawGraphHelper(QPainter& g, const HistogramDisplayData& data, int series)
{
    const GraphDetails& details = data.Details();
    const GraphItemDetails& item = details.Items[series];
    const DoubleTable& table = data.DataItems();
    const DoubleTable& deviations = data.Deviations();
    // Limited by both the classes and the table rows, and 0 when the table lacks the column, so
    // value() stays inside the table.
    const int n = std::min(int(data.Intervals().size()), table.Columns() > series ? table.Rows() : 0);
    const auto value = [&](int i) { return table(i, series); };
    // Deviations are read from column 0 whatever the series; a missing row counts as no deviation.
    const auto deviation = [&](int i) { return i < deviations.Rows() && deviations.Columns() > 0 ? deviations(i, 0) : 0.0; };

    const double b = details.Factor() * slot;
    // The bar is centred in its slot: with a slot of 50 and a factor of 0.5, b is 25 and the gap
    // (50 - 1 - 25) / 2 = 12.
    const double gap = (slot - 1 - b) / 2;
    const double firstLeft = BaseX + gap + 2;

    double M = 0;
    for (int i = 0; i < n; ++i) {
        // With error bars the scale must also hold the upper caps, plus 1 of headroom: values 3
        // and 7 with deviations 1 and 2 give tops 5 and 10, so M is 10.
        const double top = showErrorBar ? value(i) + deviation(i) + 1.0 : value(i);
        M = i == 0 ? std::max(value(0), top) : std::max(M, top);
    }
    if (!item.AutoScaling)
        M = item.ScaleMax;
    // Nothing to scale by: the bars are left out, the labels show 0 to 1.
    const bool scalable = std::isfinite(M) && M > 0;
    yMaximum = scalable ? M : 1.0;
    const double plotTop = BaseY - LengthY;
    // Heights are scaled in floating point; the device rounds them to its unit.
    const auto yOf = [&](double v) { return BaseY - v * LengthY / yMaximum; };

    const QColor color = item.TraceColor.ToQColor();
    QColor hatch = color;
    hatch.setAlpha(details.Lines() ? 90 : 60);
    const QPen outline(color, 1), hatchPen(hatch, 1);
    // A step below 1 is raised to 1; with 0 the hatching loop would never end.
    const double step = details.Lines() ? std::max(details.LineStep(), 1) : 1.0;

    // One entry per class, drawn or not, so an index into Bars() is also the class number.
    bars.assign(size_t(std::max(n, 0)), Bar{});
    for (int i = 0; scalable && i < n; ++i) {
        Bar& bar = bars[size_t(i)];
        bar.left = firstLeft + i * slot;
        bar.width = b;
        const double v = value(i);
        if (v == 0 || !std::isfinite(v))
            continue;
        bar.drawn = true;
        const double L = bar.left;
        // With LengthY 200 and yMaximum 50, a value of 20 reaches 80 above the axis. Negative
        // values are held at the axis and those over the scale at the plot's top.
        bar.top = std::clamp(yOf(v), plotTop, BaseY);
        drawLine(g, QPointF(L, BaseY - 1), QPointF(L, bar.top), outline);
        drawLine(g, QPointF(L, bar.top), QPointF(L + b, bar.top), outline);
        drawLine(g, QPointF(L + b, bar.top), QPointF(L + b, BaseY - 1), outline);

        const double d = deviation(i);
        if (d != 0 && std::isfinite(d)) {
            bar.hasErrorBar = true;
            bar.lower = yOf(v - d);
            // For value 2 and deviation 5 the lower end would be at -3, below the axis; it is
            // pulled to just above it and flagged, so that no cap is drawn there.
            if (bar.lower > BaseY) {
                bar.lower = BaseY - 1;
                bar.lowerClamped = true;
            }
            bar.upper = yOf(v + d);
            if (bar.upper < plotTop) {
                bar.upper = plotTop;
                bar.upperClamped = true;
            }
        }

        // Without Lines the step is 1, so the translucent lines join into an even fill; with Lines
        // the first one lies a full step above the axis.
        for (double y = details.Lines() ? BaseY - step : BaseY; y > bar.top; y -= step)
            drawLine(g, QPointF(L + 1, y), QPointF(L + b - 1, y), hatchPen);
    }
    // Painted after the last bar, so that no bar's hatching covers an error bar.
    if (showErrorBar)
        DrawErrorBars(g);

    const QColor fore = details.ForeColor.ToQColor();
    const double spacing = LengthY / ticksY;
    for (int i = 0; i <= ticksY; ++i) {
        MoveTo(BaseX - 32, BaseY - 7 - i * spacing);
        DrawString(g, Platform::Number::Fixed(i * yMaximum / ticksY, 0), fore);
    }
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

} // namespace Kelvo
