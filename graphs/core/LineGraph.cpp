#include "LineGraph.h"

#include "CurvePixels.h"
#include "GraphData.h"
#include "NumberFormat.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>

namespace Kelvo {
namespace {

// Runs of on and off cells from cell 1, summing to 64.
struct PatternTable {
    // Cells count from 1 here, so index 0 stays false, while runEnd counts from 0: its entry k
    // belongs to cell k + 1.
    bool on[LineGraph::PatternCount][LineGraph::PatternCells + 1] = {};
    // Distance from the start of cell k (0-based) to the end of its run, wrapping.
    int runEnd[LineGraph::PatternCount][LineGraph::PatternCells] = {};

    // Expands the run lengths below, which alternate on and off and start with on. The second
    // pattern lights cells 1 to 12, leaves 13 to 20 dark and lights 21 to 24.
    PatternTable()
    {
        // The sum of 64 per row is a hard rule: a longer row would make the filling loop write
        // past the end of the array, and a shorter one would leave its last cells off.
        const std::vector<std::vector<int>> runs = {
            {64},
            {12, 8, 4, 8, 4, 8, 12, 8},
            {8, 8, 8, 8, 8, 8, 8, 8},
            {16, 8, 4, 8, 16, 12},
            {14, 8, 6, 8, 6, 8, 6, 8},
        };
        for (int p = 0; p < LineGraph::PatternCount; ++p) {
            int cell = 1;
            bool state = true;
            for (int len : runs[p]) {
                for (int i = 0; i < len; ++i)
                    on[p][cell++] = state;
                state = !state;
            }
            for (int k = 0; k < LineGraph::PatternCells; ++k) {
                int n = 1;
                // For the second pattern k = 0 gives 12, k = 11 gives 1 and k = 12 gives 8. In the
                // solid pattern no cell differs, so the bound on n ends the search and k gets 64
                // wherever it starts.
                while (n < LineGraph::PatternCells && on[p][(k + n) % 64 + 1] == on[p][k + 1])
                    ++n;
                runEnd[p][k] = n;
            }
        }
    }
};

// Built on first use. The language makes the initialisation of a local static thread-safe, which
// matters because the first call can come from several series being prepared at once.
const PatternTable& patterns()
{
    static const PatternTable table;
    return table;
}

// Tick counts come from the document; a count below one would divide by zero, and one far
// beyond what a plot can show would only stall the drawing.
constexpr int MaxTicks = 1000;

// From this many rows the series are prepared on threads of their own.
constexpr int ParallelRows = 20000;
int drawnTicks(int ticks) { return std::clamp(ticks, 1, MaxTicks); }

// A number type from 0 to 3 is used as the number of decimals; other values fall back to 2.
int labelDecimals(int numberType) { return numberType >= 0 && numberType <= 3 ? numberType : 2; }

// Integer labels cut the value toward zero.
QString integerLabel(double value)
{
    // 2.7 gives 2 and -2.7 gives -2. Values too large for long long, infinities and NaN must not
    // reach the cast, whose result would be undefined, so they are formatted as floating point.
    const double t = std::trunc(value);
    if (std::isfinite(t) && std::fabs(t) < 9.0e18)
        return Platform::Number::Integer(static_cast<long long>(t));
    return Platform::Number::Fixed(t, 0);
}

// Width of one label column, for a count that LeftMargin forms from integer digits plus number
// type: 3 digits and number type 2 give 5, hence 57.
int marginWidth(int digits)
{
    switch (digits) {
    case 1: return 30;
    case 2: return 39;
    case 3: return 45;
    case 4: return 51;
    case 5: return 57;
    case 6: return 63;
    case 7: return 69;
    default: return 63;
    }
}

// Cuts toward zero, so 7.9 becomes 7 and -7.9 becomes -7. The clamp keeps the cast within the
// range of int, and a value that is not finite becomes 0.
int truncUnits(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

} // namespace

// What the drawing needs to know about one curve. It is filled by DrawGraphic and lives for one
// drawing.
struct LineGraph::Series {
    // Place in the selection, from 1. It also indexes NumberTypeLine, whose entry 0 serves the X
    // axis.
    int n = 0;
    int column = 0;
    // Points into the document's item list, so that list must not change while the drawing runs.
    const GraphItemDetails* item = nullptr;
    QColor color;
    int pattern = 0;
    int decimals = 2;
    int tickSpacing = 0;
};

// Takes cells from 1 to PatternCells; a pattern or cell out of range counts as off instead of
// reading outside the table.
bool LineGraph::PatternCellOn(int pattern, int cell)
{
    if (pattern < 0 || pattern >= PatternCount || cell < 1 || cell > PatternCells)
        return false;
    return patterns().on[pattern][cell];
}

LineGraph::LineGraph(GraphHost* host) : BaseGraph(host) {}

// The X variable takes one place of the selection, so it is subtracted. With nothing selected the
// result would be -1, which the clamp turns into 0.
int LineGraph::SeriesCount(const GraphData& data) const
{
    return std::clamp(data.Details().GetSelectedItemCount() - 1, 0, MaxSeries);
}

// Adds one label column per series to the base margin, because the Y scales stand side by side to
// the left of the plot. The count has to follow the same rule as SeriesCount.
int LineGraph::LeftMargin(const GraphData& data)
{
    const int count = std::clamp(data.Details().GetSelectedItemCount() - 1, 0, MaxSeries);
    int m = graphMarginLeft;
    for (int n = 1; n <= count; ++n)
        // widened first: a graph file may hold any int in either array
        m += marginWidth(int(std::clamp(static_cast<long long>(data.IntegerDigitsCountLine()[n])
                                            + data.NumberTypeLine()[n],
                                        -1LL, 100LL)));
    return m;
}

void LineGraph::DrawGraphic(QPainter& g, const QRect& target, const GraphData& data)
{
    const GraphDetails& details = data.Details();
    const QColor fore = details.ForeColor.ToQColor();

    FillSurface(g, details.BackgroundColor.ToQColor());
    PrepareFonts(g, 7.5);
    g.setRenderHint(QPainter::Antialiasing, false);
    std::vector<Series> series = ChooseSeries(data);
    LayOutLegendRows(g, target, series);
    const QRect plot = PlacePlot(target, data);
    DrawFrameAndTicks(g, QPen(fore, 1));
    FindXRange(data);
    FillErrorMatrix(data);
    SetHostMinimumSize(QSize(480, 320));
    DrawXLabels(g, data, fore);
    DrawXAxisTitle(g, details.Items.value(0).LabelName, fore);
    DrawGraphTitle(g, plot, details.Title(), fore);
    DrawAllSeries(g, target, data, series);
}

// The series that are drawn: at most five, each with a column of the table.
std::vector<LineGraph::Series> LineGraph::ChooseSeries(const GraphData& data) const
{
    const GraphDetails& details = data.Details();
    std::vector<Series> series;
    const int count = SeriesCount(data);
    for (int n = 1; n <= count; ++n) {
        const int index = details.GetNthSelectedIndex(n);
        if (index < 0 || index >= details.Items.size())
            continue;
        Series s;
        s.n = n;
        s.column = index;
        s.item = &details.Items[index];
        s.color = s.item->TraceColor.ToQColor();
        s.pattern = s.item->LineStyle >= 0 && s.item->LineStyle < PatternCount ? s.item->LineStyle : n - 1;
        s.decimals = labelDecimals(data.NumberTypeLine()[n]);
        series.push_back(s);
    }
    return series;
}

// The legend band grows by a row for each entry that would not fit across the target: the
// same rows the legend entries are drawn in.
void LineGraph::LayOutLegendRows(QPainter& g, const QRect& target, const std::vector<Series>& series)
{
    patternLegX_init = target.x() + 20;
    int x = patternLegX_init;
    for (const Series& s : series) {
        const int t = truncUnits(MeasureString(g, s.item->LabelName + QStringLiteral(": "), fontCurrent).width());
        if (x + t + 64 > target.x() + target.width()) {
            x = patternLegX_init;
            graphMarginLegendHeight += 20;
        }
        x += t + 5 + 64 + graphLegendEntrySpacing;
    }
}

// The plot rectangle: the target less the margins, the series' label columns on the left and
// the legend band below.
QRect LineGraph::PlacePlot(const QRect& target, const GraphData& data)
{
    const int m = LeftMargin(data);
    const QRect plot(target.x() + m, target.y() + graphMarginTop + graphLegendMarginTop,
                     target.width() - m - graphMarginRight - 2,
                     target.height() - graphMarginTop - graphLegendMarginTop - graphMarginLegendHeight
                         - graphMarginBottom - 2);
    BaseX = plot.x();
    BaseY = plot.y() + plot.height();
    LengthX = plot.width();
    LengthY = plot.height();
    ticksX = drawnTicks(data.Details().TicksX);
    ticksY = drawnTicks(data.Details().TicksY);
    return plot;
}

void LineGraph::DrawFrameAndTicks(QPainter& g, const QPen& forePen)
{
    MoveTo(BaseX, BaseY);
    LineTo(g, BaseX, BaseY - LengthY, forePen);
    for (int i = 0; i <= ticksY; ++i) {
        const double y = BaseY - i * LengthY / ticksY;
        DrawLineF(g, QPointF(BaseX - 5, y), QPointF(BaseX, y), forePen);
    }
    MoveTo(BaseX, BaseY);
    LineTo(g, BaseX + LengthX, BaseY, forePen);
    LineTo(g, BaseX + LengthX, BaseY - LengthY, forePen);
    LineTo(g, BaseX, BaseY - LengthY, forePen);
    for (int i = 0; i <= ticksX; ++i) {
        const double x = BaseX + i * LengthX / ticksX;
        DrawLineF(g, QPointF(x, BaseY), QPointF(x, BaseY + 5), forePen);
    }
}

void LineGraph::FindXRange(const GraphData& data)
{
    const GraphItemDetails xItem = data.Details().Items.value(0);
    if (!xItem.AutoScaling) {
        Xmin = xItem.ScaleMin;
        Xmax = xItem.ScaleMax;
        return;
    }
    const DoubleTable& table = data.DataItems();
    const int rows = table.Columns() > 0 ? table.Rows() : 0;
    Xmin = Xmax = rows > 0 ? table[0][0] : 0.0;
    for (int r = 1; r < rows; ++r) {
        Xmin = std::min(Xmin, table[r][0]);
        Xmax = std::max(Xmax, table[r][0]);
    }
}

// The error matrix: the deviations of the chosen years, 0 elsewhere; empty when none is chosen.
void LineGraph::FillErrorMatrix(const GraphData& data)
{
    const DoubleTable& table = data.DataItems();
    const int rows = table.Columns() > 0 ? table.Rows() : 0;
    errors.clear();
    errorColumns = std::max(0, int(data.DataLabels().size()) - 1);
    const DoubleTable& dev = data.Deviations();
    if (!data.ShowErrorBars() || dev.IsEmpty() || data.ErrorBarsYear().isEmpty() || rows <= 0 || errorColumns <= 0)
        return;
    errors.assign(std::size_t(rows) * errorColumns, 0.0);
    for (int year : data.ErrorBarsYear()) {
        const long long r = static_cast<long long>(year) - data.YearMin();
        if (r < 0 || r >= rows || r >= dev.Rows())
            continue;
        for (int s = 0; s < errorColumns && s < dev.Columns(); ++s)
            errors[std::size_t(r) * errorColumns + s] = dev[int(r)][s];
    }
}

// The labels under the X ticks; labels that crowd each other keep the host from getting narrower.
void LineGraph::DrawXLabels(QPainter& g, const GraphData& data, const QColor& fore)
{
    const int xDecimals = labelDecimals(data.NumberTypeLine()[0]);
    const double tickSpacingX = LengthX / ticksX;
    bool crowded = false;
    auto xLabel = [&](int i) { return Platform::Number::Fixed(Xmin + i * (Xmax - Xmin) / ticksX, xDecimals); };
    QString label = xLabel(0);
    double w = MeasureString(g, label, fontCurrent).width();
    for (int i = 0; i <= ticksX; ++i) {
        MoveTo(BaseX + i * tickSpacingX - w / 2, BaseY + 16);
        DrawString(g, label, fore);
        if (i < ticksX) {
            const QString next = xLabel(i + 1);
            const double wNext = MeasureString(g, next, fontCurrent).width();
            if (w / 2 > tickSpacingX - wNext / 2 - 3)
                crowded = true;
            label = next;
            w = wNext;
        }
    }
    if (crowded)
        SetHostMinimumWidthToCurrent();
}

void LineGraph::DrawXAxisTitle(QPainter& g, const QString& title, const QColor& fore)
{
    MoveTo(BaseX + LengthX / 2 - 10, BaseY + 30);
    DrawString(g, title, fore);
}

void LineGraph::DrawGraphTitle(QPainter& g, const QRect& plot, const QString& title, const QColor& fore)
{
    const QSizeF titleSize = MeasureString(g, title, fontTitle);
    MoveTo(plot.x() + plot.width() / 2 - truncUnits(titleSize.width() / 2), plot.y() - truncUnits(titleSize.height()) - 5);
    DrawString(g, title, fore, fontTitle);
}

// The series are prepared side by side (that only reads the document) and drawn in order, each
// label column left of the one before and each legend entry after it.
void LineGraph::DrawAllSeries(QPainter& g, const QRect& target, const GraphData& data, std::vector<Series>& series)
{
    const int rows = data.DataItems().Columns() > 0 ? data.DataItems().Rows() : 0;
    legendX = patternLegX_init;
    const CurveTarget curveTarget = CurveTargetOf(g);
    std::vector<Prepared> prepared(series.size());
    if (curveTarget.raster && series.size() > 1 && rows >= ParallelRows) {
        std::vector<std::future<Prepared>> others;
        for (std::size_t i = 1; i < series.size(); ++i)
            others.push_back(std::async(std::launch::async, [&, i] { return PrepareSeries(data, series[i], curveTarget); }));
        prepared[0] = PrepareSeries(data, series[0], curveTarget);
        for (std::size_t i = 1; i < series.size(); ++i)
            prepared[i] = others[i - 1].get();
    } else {
        for (std::size_t i = 0; i < series.size(); ++i)
            prepared[i] = PrepareSeries(data, series[i], curveTarget);
    }
    for (std::size_t i = 0; i < series.size(); ++i) {
        series[i].tickSpacing = truncUnits(LengthY / ticksY);
        DrawGraphHelper(g, target, data.ShowErrorBars(), series[i], prepared[i], curveTarget);
    }
}

// What a series draws: its Y range, its points and bars, and on a raster surface the pixels of
// its curve. Only reads the drawing's state, so the series can be prepared side by side.
LineGraph::Prepared LineGraph::PrepareSeries(const GraphData& data, const Series& s, const CurveTarget& target) const
{
    Prepared out;
    const DoubleTable& table = data.DataItems();
    // A table that lacks this series' column counts as having no rows, which leaves the curve
    // empty.
    const int rows = table.Columns() > s.column ? table.Rows() : 0;
    const bool showErrorBars = data.ShowErrorBars();
    const int errorColumn = s.column - 1;
    // Deviation of a row, or 0 when there is no matrix or no column for this series. 0 stands for
    // no bar.
    auto E = [&](int r) {
        if (errors.empty() || errorColumn < 0 || errorColumn >= errorColumns)
            return 0.0;
        return errors[std::size_t(r) * errorColumns + errorColumn];
    };

    // the Y range, from the rows (and their bars) or from the item's scale
    double Ymin = 0, Ymax = 0;
    if (s.item->AutoScaling) {
        if (rows > 0) {
            Ymin = Ymax = table[0][s.column];
            // The first row enters with its bare value, the later ones with their bar and 0.1 more
            // on either side: value 10 with deviation 2 widens the range to 7.9 and 12.1.
            for (int r = 1; r < rows; ++r) {
                double lo = table[r][s.column], hi = lo;
                if (showErrorBars) {
                    const double e = E(r) + 0.1;
                    hi += e;
                    lo -= e;
                }
                Ymin = std::min(Ymin, lo);
                Ymax = std::max(Ymax, hi);
            }
        }
        // A flat curve would have no height: a constant 10 gets the range 5 to 15. A constant 0
        // stays at 0 to 0 and is covered by the range of 1 set below.
        if (Ymin == Ymax) {
            Ymin = Ymin - 0.5 * Ymin;
            Ymax = Ymax + 0.5 * Ymax;
        }
    } else {
        Ymin = s.item->ScaleMin;
        Ymax = s.item->ScaleMax;
    }
    out.Ymin = Ymin;
    out.Ymax = Ymax;
    // A range of zero is replaced by 1, so the scale factors never divide by zero.
    const double rangeX = Xmax - Xmin == 0 ? 1.0 : Xmax - Xmin;
    const double rangeY = Ymax - Ymin == 0 ? 1.0 : Ymax - Ymin;

    // the points of rows 0, k, 2k, ... and the last row, and the bars of the visited rows
    const double kx = LengthX / rangeX, ky = LengthY / rangeY;
    // With BaseX 100, LengthX 400 and X from 1990 to 2010 the factor is 20, and 1995 lands at 200.
    auto px = [&](int r) { return BaseX + (table[r][0] - Xmin) * kx; };
    auto py = [&](double v) { return BaseY - (v - Ymin) * ky; };
    std::vector<QPointF>& points = out.points;
    std::vector<ErrorBar>& bars = out.bars;
    if (rows > 0) {
        // A step below one cannot advance: every row is then drawn.
        long long step = data.YrsIntrvls();
        if (step < 1)
            step = 1;
        const int last = rows - 1;
        points.reserve(std::size_t(last / step + 2));
        // The last row is left to the line after the loop, so the curve reaches it whatever the
        // step. Ten rows with step 4 give rows 0, 4, 8 and 9. The counter is a long long so that
        // adding a large step cannot overflow.
        for (long long rr = 0; rr < last; rr += step) {
            const int r = int(rr);
            const double x = px(r);
            const double v = table[r][s.column];
            points.emplace_back(x, py(v));
            const double e = E(r);
            const double X = table[r][0];
            // Points on the left or right edge of the X range get no bar.
            if (showErrorBars && X > Xmin && X < Xmax && e != 0) {
                const double lo = v - e, hi = v + e;
                const QPointF upper(x, BaseY - (v - Ymin + e) * LengthY / rangeY);
                const QPointF lower(x, BaseY - (v - Ymin - e) * LengthY / rangeY);
                // A bar that leaves the Y range is cut by putting its end exactly on the plot
                // edge, which DrawErrorBars recognises. With a range of 0 to 10, value 1 and
                // deviation 2, the lower end would be at -1 and is moved to BaseY.
                if (lo >= Ymin && hi <= Ymax)
                    bars.push_back({lower, upper});
                else if (lo < Ymin)
                    bars.push_back({QPointF(x, BaseY), upper});
                else
                    bars.push_back({lower, QPointF(x, BaseY - LengthY)});
            }
        }
        points.emplace_back(px(last), py(table[last][s.column]));
    }

    // In the other cases pixels stays empty, and DrawGraphHelper has the painter draw the points
    // instead.
    if (target.raster && s.color.alpha() == 255) {
        out.pixels.emplace(QRect(int(BaseX) + target.offset.x(), int(BaseY - LengthY) + target.offset.y(), int(LengthX),
                                 int(LengthY)),
                           target.device);
        CurvePixels& pixels = *out.pixels;
        const QPointF shift(target.offset);
        // The points are in painter units and the pixels in device units, hence the shift. It may
        // change the run in place because WalkCurve clears that buffer right after the call.
        WalkCurve(points, s.pattern, target.merge, [&](std::vector<QPointF>& run) {
            if (!shift.isNull())
                for (QPointF& p : run)
                    p += shift;
            pixels.AddPolyline(run.data(), int(run.size()));
        });
    }
    return out;
}

void LineGraph::DrawGraphHelper(QPainter& g, const QRect& target, bool showErrorBars, const Series& s,
                                const Prepared& prepared, const CurveTarget& curveTarget)
{
    DrawClippedCurve(g, showErrorBars, s, prepared, curveTarget);
    const double offset = DrawYLabels(g, s, prepared.Ymin, prepared.Ymax);
    DrawYAxisTitle(g, s, offset);
    DrawLegendEntry(g, target, s);
    // the next series' column starts further left
    PosXxnums = offset;
}

// The curve and its bars, within the plot.
void LineGraph::DrawClippedCurve(QPainter& g, bool showErrorBars, const Series& s, const Prepared& prepared,
                                 const CurveTarget& curveTarget)
{
    const QPen pen(s.color, 1);
    g.save();
    g.setClipRect(QRectF(BaseX, BaseY - LengthY, LengthX, LengthY), Qt::IntersectClip);
    if (prepared.pixels)
        prepared.pixels->Fill(g, s.color, curveTarget.offset.x(), curveTarget.offset.y());
    else
        DrawCurve(g, prepared.points, s.pattern, pen, curveTarget.merge);
    if (showErrorBars)
        DrawErrorBars(g, prepared.bars, pen, LengthY, BaseY);
    g.restore();
}

// The series' column of Y labels, left of the columns before it; returns its offset from the plot.
double LineGraph::DrawYLabels(QPainter& g, const Series& s, double Ymin, double Ymax)
{
    const QString widest = Platform::Number::Fixed(Ymax, s.decimals);
    const double offset = PosXxnums + MeasureString(g, widest, fontCurrent).width() + 20;
    for (int i = 0; i <= ticksY; ++i) {
        const double v = Ymin + i * (Ymax - Ymin) / ticksY;
        const QString text = s.decimals == 0 ? integerLabel(v) : Platform::Number::Fixed(v, s.decimals);
        MoveTo(truncUnits(BaseX - offset), truncUnits(BaseY - 6 - double(i) * s.tickSpacing));
        DrawString(g, text, s.color);
    }
    return offset;
}

void LineGraph::DrawYAxisTitle(QPainter& g, const Series& s, double offset)
{
    MoveTo(truncUnits(BaseX - offset - LineHeight(g, fontCurrent) - 2), BaseY - LengthY / 2);
    DrawStringVertical(g, s.item->LabelName, s.color, fontCurrent);
}

// The series' name and a sample of its pattern, after the entry before it or on a new row.
void LineGraph::DrawLegendEntry(QPainter& g, const QRect& target, const Series& s)
{
    const QPen pen(s.color, 1);
    const QString legend = s.item->LabelName + QStringLiteral(": ");
    const QSizeF size = MeasureString(g, legend, fontCurrent);
    const int t = truncUnits(size.width());
    if (!legendPlaced) {
        legendPosY = truncUnits(BaseY + 36 + 15);
        legendStylePosY = truncUnits(legendPosY + size.height() / 2);
        legendPlaced = true;
    }
    if (legendX + t + 64 > target.x() + target.width()) {
        legendX = patternLegX_init;
        legendPosY += 20;
        legendStylePosY += 20;
    }
    MoveTo(legendX, legendPosY);
    DrawString(g, legend, s.color);
    legendX += t + 5;
    for (int j = 1; j <= PatternCells;) {
        if (!PatternCellOn(s.pattern, j)) {
            ++j;
            continue;
        }
        int end = j;
        while (end < PatternCells && PatternCellOn(s.pattern, end + 1))
            ++end;
        DrawLineF(g, QPointF(legendX + j - 1, legendStylePosY), QPointF(legendX + end, legendStylePosY), pen);
        j = end + 1;
    }
    legendX += 64 + graphLegendEntrySpacing;
}

void LineGraph::DrawCurve(QPainter& g, const std::vector<QPointF>& points, int pattern, const QPen& pen, double merge) const
{
    g.setPen(pen);
    WalkCurve(points, pattern, merge, [&](std::vector<QPointF>& run) { g.drawPolyline(run.data(), int(run.size())); });
}

// Cuts the curve into its lit runs and hands each to out as a polyline of at least two vertices.
// DrawCurve and PrepareSeries both use it, so painter and pixel drawing get the same dashes.
template <typename Emit>
void LineGraph::WalkCurve(const std::vector<QPointF>& points, int pattern, double merge, Emit&& out) const
{
    if (points.size() < 2)
        return;
    if (pattern < 0 || pattern >= PatternCount)
        pattern = 0;
    const PatternTable& table = patterns();
    const bool* cellOn = table.on[pattern];
    const int* runEnd = table.runEnd[pattern];

    // Drawn pieces that join end to start go out as one polyline. A vertex closer than a
    // fraction of a device pixel to the one before it cannot change the picture; it is merged
    // so that long tables of small steps stay quick to paint.
    const double merge2 = merge * merge;
    std::vector<QPointF> run;
    const QRectF visible = QRectF(BaseX, BaseY - LengthY, LengthX, LengthY).adjusted(-2, -2, 2, 2);
    auto flush = [&]() {
        if (run.size() >= 2)
            out(run);
        run.clear();
    };
    // Only b is added to a run already begun, so a must equal the run's last vertex. That is why a
    // gap or a jump in the curve has to flush first.
    auto piece = [&](const QPointF& a, const QPointF& b, bool on) {
        if (!on) {
            flush();
            return;
        }
        if (run.empty()) {
            run.push_back(a);
            run.push_back(b);
            return;
        }
        const QPointF& anchor = run[run.size() - 2];
        const QPointF d = run.back() - anchor;
        // The last vertex moves on to b when it lies too near its predecessor, so the run still
        // ends where the next piece starts. With a merge distance of 0.25, the vertices 5 and 5.1
        // followed by 6 become 5 and 6.
        if (run.size() > 2 && d.x() * d.x() + d.y() * d.y() < merge2)
            run.back() = b;
        else
            run.push_back(b);
    };

    // The pattern position as the length walked, modulo the 64 cells: cell k + 1 holds
    // positions k to k + 1. It runs on from one segment to the next.
    double phase = 0;
    const double vLeft = visible.left(), vRight = visible.right(), vTop = visible.top(), vBottom = visible.bottom();
    // Brings a position back below 64 after a stretch of any length, such as one passed over
    // outside the plot: 150 becomes 22.
    auto wrap = [](double p) {
        if (p >= PatternCells || p < 0)
            p = std::fmod(p, double(PatternCells));
        return p < 0 ? 0.0 : p;
    };
    // The lengths first, in a loop of their own: the walk below then does not wait on them.
    std::vector<double> lengths(points.size());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x() - points[i - 1].x(), dy = points[i].y() - points[i - 1].y();
        lengths[i] = std::sqrt(dx * dx + dy * dy);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF P = points[i - 1], Q = points[i];
        const double dx = Q.x() - P.x(), dy = Q.y() - P.y();
        const double length = lengths[i];
        if (!std::isfinite(length)) {
            flush(); // a point without a place on the surface
            continue;
        }
        // Equal points add nothing and would divide by zero below. The run stays open, as the
        // curve has not moved.
        if (length == 0)
            continue;
        // Only the part that can show is walked piece by piece; the rest moves the pattern on.
        double t0 = 0, t1 = 1;
        const bool inside = P.x() >= vLeft && P.x() <= vRight && P.y() >= vTop && P.y() <= vBottom
            && Q.x() >= vLeft && Q.x() <= vRight && Q.y() >= vTop && Q.y() <= vBottom;
        if (!inside) {
            // Narrows t0 and t1, the visible part as fractions of the segment, against one edge
            // (the Liang-Barsky method). For x from -100 to 300 and a left edge at 0, p is -400
            // and q is -100, so t0 becomes 0.25.
            auto clip = [&](double p, double q) {
                // The segment runs parallel to this edge, so it is either wholly on the inner side
                // or not visible.
                if (p == 0)
                    return q >= 0;
                const double r = q / p;
                if (p < 0) {
                    if (r > t1)
                        return false;
                    t0 = std::max(t0, r);
                } else {
                    if (r < t0)
                        return false;
                    t1 = std::min(t1, r);
                }
                return true;
            };
            const bool shows = clip(-dx, P.x() - vLeft) && clip(dx, vRight - P.x()) && clip(-dy, P.y() - vTop)
                && clip(dy, vBottom - P.y()) && t0 <= t1;
            if (!shows) {
                // The hidden length still counts, so the dashes do not shift when part of the
                // curve lies outside.
                phase = wrap(phase + length);
                flush();
                continue;
            }
            if (t0 > 0) {
                flush();
                phase = wrap(phase + t0 * length);
            }
        }
        double remaining = (t1 - t0) * length;
        {
            // the common case: the whole segment shows and stays within one run of cells
            const int cell = std::min(int(phase), PatternCells - 1);
            // In the second pattern a phase of 10 leaves 2 units of the run. A segment of 1.5 is
            // then one lit piece and moves the phase to 11.5.
            if (t0 == 0 && t1 == 1 && remaining <= cell + runEnd[cell] - phase) {
                piece(P, Q, cellOn[cell + 1]);
                phase += remaining;
                if (phase >= PatternCells)
                    phase -= PatternCells;
                continue;
            }
        }
        const double ux = dx / length, uy = dy / length;
        // Ends that were not clipped are taken over unchanged rather than computed, so
        // neighbouring segments join exactly.
        QPointF at = t0 > 0 ? QPointF(P.x() + ux * t0 * length, P.y() + uy * t0 * length) : P;
        const QPointF end = t1 < 1 ? QPointF(P.x() + ux * t1 * length, P.y() + uy * t1 * length) : Q;
        // Splits the segment where the pattern changes. From phase 10 in the second pattern, a
        // length of 12 gives 2 lit, 8 dark and 2 lit, and ends at phase 22. As the phase stays
        // below 64, the distance to the run's end is above zero and the loop advances.
        while (remaining > 0) {
            const int cell = std::min(int(phase), PatternCells - 1);
            const double toRunEnd = cell + runEnd[cell] - phase;
            if (remaining <= toRunEnd) {
                piece(at, end, cellOn[cell + 1]);
                phase += remaining;
                break;
            }
            const QPointF next(at.x() + ux * toRunEnd, at.y() + uy * toRunEnd);
            piece(at, next, cellOn[cell + 1]);
            at = next;
            remaining -= toRunEnd;
            phase += toRunEnd;
            if (phase >= PatternCells)
                phase -= PatternCells;
        }
        // The last piece can end exactly on the end of the pattern or, in the solid one, beyond
        // it; cell lookups need a phase below 64.
        if (phase >= PatternCells)
            phase -= PatternCells;
        // The curve leaves the visible area here, so the run ends and the rest of the length goes
        // into the phase.
        if (t1 < 1) {
            phase = wrap(phase + (1 - t1) * length);
            flush();
        }
    }
    flush();
}

// Decides how curves are drawn on this painter. Each early return leaves raster as it was and so
// chooses the painter, with the merge distance already set.
LineGraph::CurveTarget LineGraph::CurveTargetOf(const QPainter& g) const
{
    CurveTarget out;
    // A vertex closer than a quarter of a device pixel to the one before it is merged.
    const double scale = std::sqrt(std::fabs(g.deviceTransform().determinant()));
    out.merge = scale > 0 ? 0.25 / scale : 0.0;

    // On a raster surface the pixels a curve lights are worked out here and filled column by
    // column: the same picture for a fraction of the painter's work on long tables.
    const QPaintEngine* engine = g.paintEngine();
    if (!curvePixels || !engine || engine->type() != QPaintEngine::Raster || !g.device())
        return out;
    // With smoothing, opacity or another composition mode, a pixel's result is more than the plain
    // pen colour, so the painter keeps that work.
    if (g.testRenderHint(QPainter::Antialiasing) || g.opacity() != 1.0
        || g.compositionMode() != QPainter::CompositionMode_SourceOver)
        return out;
    const QTransform t = g.deviceTransform();
    // Only a shift by whole pixels keeps device positions equal to painter positions plus an
    // integer offset. The limit of 1e6 keeps that offset within int.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy())
        || std::fabs(t.dx()) > 1e6 || std::fabs(t.dy()) > 1e6)
        return out;
    // The surface's edges must not cut any piece: the raster engine cuts there on its own.
    const QRectF visible = QRectF(BaseX, BaseY - LengthY, LengthX, LengthY).adjusted(-2, -2, 2, 2);
    if (!QRectF(0, 0, g.device()->width(), g.device()->height()).contains(g.worldTransform().mapRect(visible)))
        return out;
    out.raster = true;
    out.offset = QPoint(int(t.dx()), int(t.dy()));
    out.device = QRect(out.offset, QSize(g.device()->width(), g.device()->height()));
    return out;
}

void LineGraph::DrawErrorBars(QPainter& g, const std::vector<ErrorBar>& bars, const QPen& pen, double plotHeight,
                              double plotBottom)
{
    const double plotTop = plotBottom - plotHeight;
    for (const ErrorBar& bar : bars) {
        // An end lying on the plot edge was cut there and gets no cap. The exact comparison works
        // because PrepareSeries computes the edge with the same subtraction.
        if (bar.upper.y() != plotTop)
            DrawLineF(g, QPointF(bar.upper.x() - 5, bar.upper.y()), QPointF(bar.upper.x() + 5, bar.upper.y()), pen);
        if (bar.lower.y() != plotBottom)
            DrawLineF(g, QPointF(bar.lower.x() - 5, bar.lower.y()), QPointF(bar.lower.x() + 5, bar.lower.y()), pen);
        DrawLineF(g, bar.lower, bar.upper, pen);
    }
}

} // namespace Kelvo
