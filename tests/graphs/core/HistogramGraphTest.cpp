#include "DataUtilities.h"
#include "GraphData.h"
#include "HistogramDisplayData.h"
#include "HistogramGraph.h"
#include "Pixels.h"
#include "RecordingSurface.h"
#include "TestUtil.h"

#include <QImage>
#include <QPainter>
#include <random>
#include <set>
#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

// The one cell of a file with one category value and one time.
std::shared_ptr<HistogramDisplayData> cellOf(const char* text, bool average = false)
{
    Histogram::HistogramData data = Histogram::DataUtilities::ParseDataHist(QByteArray(text), "mem.txt");
    if (average)
        data.ComputeAverage();
    HistogramDisplayData doc(data);
    doc.isAverage = average;
    auto grid = doc.GetHistogramDetails();
    EXPECT_EQ(grid.size(), 1u);
    return grid.empty() ? nullptr : grid.begin()->second;
}

struct Drawing {
    RecordingSurface surface{620, 300};
    HistogramGraph graph;
    explicit Drawing(const GraphData& doc, bool errorBars = false, QPen pen = QPen(Qt::black, 1))
    {
        graph.setShowErrorBar(errorBars);
        graph.setPen(pen);
        QPainter g(&surface);
        graph.DrawGraphic(g, QRect(0, 0, 620, 300), doc);
    }
    // Horizontal lines of a colour, by row (a long line may come in pieces).
    int rowsOfColor(const QColor& c) const
    {
        std::set<double> rows;
        for (const auto& l : surface.engine().lines)
            if (l.color == c && l.line.dy() == 0)
                rows.insert(l.line.y1());
        return int(rows.size());
    }
    int linesOfColor(const QColor& c) const
    {
        int n = 0;
        for (const auto& l : surface.engine().lines)
            n += l.color == c;
        return n;
    }
    // A line from a to b, drawn whole or as a chain of pieces one after the other.
    bool hasLine(QPointF a, QPointF b) const
    {
        const auto near = [](QPointF p, QPointF q) { return (p - q).manhattanLength() < 1e-6; };
        QPointF at = a;
        for (const auto& l : surface.engine().lines) {
            if (!near(l.line.p1(), at))
                continue;
            const QLineF rest(at, b), piece = l.line;
            const bool along = std::fabs(rest.dx() * piece.dy() - rest.dy() * piece.dx()) < 1e-6 &&
                               rest.dx() * piece.dx() + rest.dy() * piece.dy() > 0;
            if (!along || piece.length() > rest.length() + 1e-6)
                continue;
            at = piece.p2();
            if (near(at, b))
                return true;
        }
        return false;
    }
};

} // namespace

TEST(HistogramGraph, PlotAxesLabelsAndTitlesOfADefaultCell)
{
    const auto cell = cellOf("Year Species& 0@10 10@20 20@30 Histogram=DBH Units=Trees/ha\n1 A 1 2 3\n");
    Drawing d(*cell);
    // 620 x 300 gives a 508 x 188 plot at (90, 50).
    EXPECT_EQ(d.graph.Plot(), QRectF(90, 50, 508, 188));
    EXPECT_TRUE(d.hasLine({90, 238}, {90, 50}));
    EXPECT_TRUE(d.hasLine({90, 238}, {598, 238}));
    EXPECT_TRUE(d.hasLine({85, 238 - 18.8}, {90, 238 - 18.8}));
    const double slot = 508.0 / 3;
    EXPECT_TRUE(d.hasLine({91 + 3 * slot, 238}, {91 + 3 * slot, 243}));

    const auto* label = d.surface.findText("10-20");
    ASSERT_NE(label, nullptr);
    const double w = d.surface.width("10-20", label->font);
    EXPECT_NEAR(d.surface.topLeft(*label).x(), 92 + slot + slot / 2 - w / 2, 1e-6);
    EXPECT_NEAR(d.surface.topLeft(*label).y(), 252, 1e-6);
    EXPECT_NE(d.surface.findText("DBH (Class limits)"), nullptr);
    EXPECT_NE(d.surface.findText("Species : A -  - Year 1"), nullptr);
    EXPECT_NE(d.surface.findText("Trees/ha"), nullptr);
    // Y labels 0 .. maximum in ten steps, format "0".
    EXPECT_NE(d.surface.findText("3"), nullptr);
    EXPECT_DOUBLE_EQ(d.graph.YMaximum(), 3.0);
}

TEST(HistogramGraph, BarsStandAtTheirValueEvenBelowOne)
{
    const auto cell = cellOf("Year Species& 0@10 10@20 20@30 Histogram=DBH Units=u\n1 A 0.4 2 0\n");
    Drawing d(*cell);
    const auto& bars = d.graph.Bars();
    ASSERT_EQ(bars.size(), 3u);
    const double slot = 508.0 / 3, b = 0.6 * slot, gap = (slot - 1 - b) / 2;
    EXPECT_TRUE(bars[0].drawn);
    EXPECT_DOUBLE_EQ(bars[0].left, 90 + gap + 2);
    EXPECT_DOUBLE_EQ(bars[1].left, 90 + gap + 2 + slot);
    EXPECT_DOUBLE_EQ(bars[0].top, 238 - 0.4 * 188 / 2);
    EXPECT_DOUBLE_EQ(bars[1].top, 50);
    EXPECT_FALSE(bars[2].drawn); // a zero keeps its slot and label only
    EXPECT_NE(d.surface.findText("20-30"), nullptr);
    // Outline of the 0.4 bar: up, across, down; the bottom stays open.
    const double L = bars[0].left, T = bars[0].top;
    EXPECT_TRUE(d.hasLine({L, 237}, {L, T}));
    EXPECT_TRUE(d.hasLine({L, T}, {L + b, T}));
    EXPECT_TRUE(d.hasLine({L + b, T}, {L + b, 237}));
    // Solid fill: one line per unit from the axis up to the top, at alpha 60.
    QColor fill = cell->Details().Items[1].TraceColor.ToQColor();
    fill.setAlpha(60);
    EXPECT_EQ(d.rowsOfColor(fill), 188); // 38 rows of the first bar are rows of the second too
    EXPECT_EQ(d.hasLine({L + 1, 201}, {L + b - 1, 201}), true);
    EXPECT_EQ(d.hasLine({L + 1, 200}, {L + b - 1, 200}), false);
}

TEST(HistogramGraph, HatchingFollowsTheLineStep)
{
    auto cell = cellOf("Year Species& 0@10 Histogram=DBH Units=u\n1 A 5\n");
    cell->Details().SetLines(true);
    QColor hatch = cell->Details().Items[1].TraceColor.ToQColor();
    hatch.setAlpha(90);
    struct Case {
        int step;
        int lines;
    };
    // A bar the plot's height (188 units): hatch lines every step above the axis; a step of 0 or
    // less counts as 1.
    for (const Case c : {Case{4, 46}, Case{10, 18}, Case{1, 187}, Case{0, 187}, Case{-3, 187}}) {
        SCOPED_TRACE(c.step);
        cell->Details().SetLineStep(c.step);
        Drawing d(*cell);
        EXPECT_EQ(d.rowsOfColor(hatch), c.lines);
    }
}

TEST(HistogramGraph, ErrorBarsAroundTheBarTopClampedToThePlot)
{
    // Two files averaged: class values 4 +- 1, 1 +- 3 and 20 +- 0.
    const auto cell = cellOf("Year Species& 0@10 10@20 20@30 Histogram=DBH Units=u\n"
                             "1 A 3 4 20\n1 A 5 -2 20\n",
                             true);
    const QPen pen(QColor(200, 0, 0), 1);
    Drawing d(*cell, true, pen);
    // The maximum leaves one unit above the largest value plus deviation.
    EXPECT_DOUBLE_EQ(d.graph.YMaximum(), 21.0);
    const auto& bars = d.graph.Bars();
    const auto y = [](double v) { return 238 - v * 188 / 21; };
    ASSERT_TRUE(bars[0].hasErrorBar);
    EXPECT_DOUBLE_EQ(bars[0].upper, y(5));
    EXPECT_DOUBLE_EQ(bars[0].lower, y(3));
    // Reaching below the axis: ends one unit above it, without its cap.
    ASSERT_TRUE(bars[1].hasErrorBar);
    EXPECT_TRUE(bars[1].lowerClamped);
    EXPECT_DOUBLE_EQ(bars[1].lower, 237);
    EXPECT_FALSE(bars[2].hasErrorBar);
    // Caps half a bar wide but at least 5: the 0.6 bar of a 169-unit slot gives about 51.
    const double x0 = bars[0].left + bars[0].width / 2, w = bars[0].width / 2;
    EXPECT_TRUE(d.hasLine({x0 - w, y(5)}, {x0 + w, y(5)}));
    EXPECT_TRUE(d.hasLine({x0, y(3)}, {x0, y(5)}));
    EXPECT_EQ(d.rowsOfColor(QColor(200, 0, 0)), 2 + 1); // both caps of bar 0, the upper cap of bar 1

    // Narrow bars keep caps of 5 units each side; an error bar above the plot ends at its top.
    auto narrow = cellOf("Year Species& 0@10 10@20 Histogram=DBH Units=u\n1 A 10 1\n1 A 30 1\n", true);
    narrow->Details().SetFactor(0.01);
    narrow->Details().Items[1].AutoScaling = false;
    narrow->Details().Items[1].ScaleMax = 25;
    Drawing n(*narrow, true, pen);
    const auto& nb = n.graph.Bars()[0];
    EXPECT_TRUE(nb.upperClamped);
    EXPECT_DOUBLE_EQ(nb.upper, 50);
    const double x = nb.left + nb.width / 2;
    EXPECT_TRUE(n.hasLine({x - 5, nb.lower}, {x + 5, nb.lower}));
    EXPECT_EQ(n.rowsOfColor(QColor(200, 0, 0)), 1);

    // Switched off: no error bar is drawn.
    Drawing off(*cell, false, pen);
    EXPECT_EQ(off.linesOfColor(QColor(200, 0, 0)), 0);
}

TEST(HistogramGraph, EveryDrawingEndsWhateverTheDocument)
{
    struct Case {
        const char* name;
        std::function<void(HistogramDisplayData&)> change;
    };
    const auto cell = cellOf("Year Species& 0@10 10@20 Histogram=DBH Units=u\n1 A 0 0\n");
    const Case cases[] = {
        {"all values 0", [](HistogramDisplayData&) {}},
        {"negative maximum", [](HistogramDisplayData& d) {
             d.Details().Items[1].AutoScaling = false;
             d.Details().Items[1].ScaleMax = -5;
             d.DataItems()(0, 1) = 3;
         }},
        {"infinite maximum", [](HistogramDisplayData& d) {
             d.Details().Items[1].AutoScaling = false;
             d.Details().Items[1].ScaleMax = std::numeric_limits<double>::infinity();
             d.DataItems()(0, 1) = 3;
         }},
        {"a huge tick count", [](HistogramDisplayData& d) { d.Details().TicksY = 2000000000; }},
        {"no tick", [](HistogramDisplayData& d) { d.Details().TicksY = 0; }},
        {"no selected series", [](HistogramDisplayData& d) { d.Details().Items[1].Selected = false; }},
        {"a table without rows", [](HistogramDisplayData& d) { d.AllocateDataItems(0, 2); }},
        {"a NaN value", [](HistogramDisplayData& d) { d.DataItems()(0, 1) = std::nan(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistogramDisplayData doc(*cell);
        c.change(doc);
        Drawing d(doc, true);
        EXPECT_LT(d.surface.engine().lines.size(), 3000u);
    }
    // A cell of an empty choice and a document that is no histogram draw no bar.
    Histogram::HistogramData none = Histogram::DataUtilities::ParseDataHist(
        "Year Species& 0@10 Histogram=DBH Units=u\n", "mem.txt");
    HistogramDisplayData empty(none);
    empty.SetGraphDataForTimeCatValue(1, "A", GraphDetails::GraphTypeComputation::Default);
    Drawing e(empty);
    EXPECT_TRUE(e.graph.Bars().empty());
    GraphData line;
    Drawing l(line);
    EXPECT_TRUE(l.surface.engine().lines.empty());
    EXPECT_TRUE(l.surface.engine().texts.empty());
}

namespace {

// A cell drawn on a picture as the window draws it; `clipped` clips to the whole picture, which
// leaves the solid fill to the row lines.
QImage picture(const HistogramDisplayData& cell, QSize size, bool errorBars, bool clipped, std::vector<HistogramGraph::Bar>* bars)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    if (clipped)
        g.setClipRect(image.rect());
    HistogramGraph graph;
    graph.setShowErrorBar(errorBars);
    graph.setPen(QPen(QColor(200, 0, 0), 1));
    graph.DrawGraphic(g, image.rect(), cell);
    g.end();
    if (bars)
        *bars = graph.Bars();
    return image;
}

} // namespace

TEST(HistogramGraph, ASolidFillLightsThePixelsOfOneLinePerRow)
{
    struct Case {
        int classes;
        double factor;
        QSize size;
        bool errorBars;
    };
    const Case cases[] = {
        {12, 0.6, {620, 300}, false},   {12, 0.6, {620, 300}, true},   {1, 0.6, {620, 300}, false},
        {3, 1.0, {620, 300}, true},     {5, 0.95, {1601, 433}, false}, {40, 0.6, {500, 200}, false},
        {97, 0.3, {1600, 300}, false},  {12, 0.05, {620, 300}, false}, {12, 1.4, {700, 400}, true},
        {200, 0.011, {620, 300}, false}, {7, 0.777, {733, 317}, true},  {2, 0.5, {3000, 1000}, false},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> value(0, 60), deviation(0, 15);
    for (const Case& c : cases) {
        QByteArray text = "Year Species&";
        for (int k = 0; k < c.classes; ++k)
            text += ' ' + QByteArray::number(k) + '@' + QByteArray::number(k + 1);
        text += " Histogram=DBH Units=u\n1 A";
        for (int k = 0; k < c.classes; ++k)
            text += ' ' + QByteArray::number(k + 1);
        auto cell = cellOf((text + '\n').constData());
        ASSERT_NE(cell, nullptr);
        cell->Details().SetFactor(c.factor);
        DoubleTable deviations(c.classes, 1);
        for (int k = 0; k < c.classes; ++k) {
            // tops at any fraction of a unit, values below one, zeros and the largest
            const double v = k % 9 == 4 ? 0.0 : k % 9 == 5 ? 0.37 : k % 9 == 6 ? 60.0 : value(rng);
            cell->DataItems()(k, 1) = v;
            deviations(k, 0) = k % 4 == 1 ? 0.0 : deviation(rng);
        }
        cell->SetDeviations(std::move(deviations));
        for (const QColor& trace : {QColor(0, 0, 255), QColor(220, 20, 60), QColor(17, 133, 201)}) {
            SCOPED_TRACE(QStringLiteral("%1 classes, factor %2, %3 x %4, colour %5")
                             .arg(c.classes).arg(c.factor).arg(c.size.width()).arg(c.size.height()).arg(trace.name())
                             .toStdString());
            cell->Details().Items[1].TraceColor = Platform::Color::FromArgb(trace.red(), trace.green(), trace.blue());
            std::vector<HistogramGraph::Bar> rectangles, lines;
            const QImage filled = picture(*cell, c.size, c.errorBars, false, &rectangles);
            const QImage lined = picture(*cell, c.size, c.errorBars, true, &lines);
            EXPECT_EQ(TestUtil::differingPixels(filled, lined), 0);
            int asRectangles = 0, drawn = 0;
            for (size_t k = 0; k < rectangles.size(); ++k) {
                drawn += rectangles[k].drawn && rectangles[k].top < c.size.height() - 62; // above the axis
                asRectangles += rectangles[k].filledAsRectangle;
                EXPECT_FALSE(lines[k].filledAsRectangle);
            }
            // Bars narrower than about two units are left to the lines.
            if (c.factor * (c.size.width() - 112) / c.classes > 2.1) {
                EXPECT_EQ(asRectangles, drawn);
            }
        }
    }
}

TEST(HistogramGraph, AClassWithoutANumberCountsForNothingEvenTheFirst)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> values, deviations;
        bool errorBars;
        double maximum;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {"the first class", {nan, 3, 5}, {0, 0, 0}, false, 5, {false, true, true}},
        {"the first class, with error bars", {nan, 3, 5}, {0, 1, 2}, true, 8, {false, true, true}},
        {"the first two classes", {nan, nan, 5}, {0, 0, 0}, false, 5, {false, false, true}},
        {"a later class", {4, nan, 2}, {0, 0, 0}, false, 4, {true, false, true}},
        {"every class", {nan, nan, nan}, {0, 0, 0}, true, 1, {false, false, false}},
        {"a deviation of the first class", {4, 3, 2}, {nan, 0, 0}, true, 4, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = cellOf("Year Species& 0@10 10@20 20@30 Histogram=DBH Units=u\n1 A 1 1 1\n");
        DoubleTable deviations(3, 1);
        for (int k = 0; k < 3; ++k) {
            cell->DataItems()(k, 1) = c.values[size_t(k)];
            deviations(k, 0) = c.deviations[size_t(k)];
        }
        cell->SetDeviations(std::move(deviations));
        Drawing d(*cell, c.errorBars);
        EXPECT_DOUBLE_EQ(d.graph.YMaximum(), c.maximum);
        ASSERT_EQ(d.graph.Bars().size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(d.graph.Bars()[k].drawn, c.drawn[k]) << "class " << k;
    }
}
