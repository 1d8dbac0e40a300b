/*
 * Checks the picture LineGraph draws by recording the painter's calls and comparing them with
 * coordinates worked out by hand. makeDoc builds a document, a test changes one aspect of it, and
 * Drawing renders it on a RecordingSurface whose lines, texts and fills are then searched by
 * colour, clip and place. Curves and error bars are drawn under the plot's clip, while frame,
 * ticks and legend samples are not, which is how the tests tell them apart. Two tests render into
 * real images instead, and one follows the dash pattern with an independent walk over the same
 * points.
 */
#include "GraphData.h"
#include "GraphHost.h"
#include "LineGraph.h"
#include "RecordingSurface.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Kelvo;

namespace {

// A document of `series` selected series over `rows` rows: X = year 2000 + r.
GraphData makeDoc(int rows, int series, const std::function<double(int r, int s)>& value = nullptr)
{
    GraphData d;
    // Index 0 belongs to the X axis and the series start at 1, in the labels, the items and the
    // data columns alike.
    d.AllocateDataLabels(series + 1);
    d.DataLabels()[0] = "Year";
    d.Details().Items[0].LabelName = "Year";
    for (int s = 1; s <= series; ++s) {
        d.DataLabels()[s] = QString("S%1").arg(s);
        d.Details().Items[s].LabelName = QString("S%1").arg(s);
        d.Details().Items[s].Selected = true;
    }
    d.AllocateDataItems(rows, series + 1);
    for (int r = 0; r < rows; ++r) {
        d.DataItems()(r, 0) = 2000 + r;
        // Without a function, series s is the straight line r * s, so series 1 of a three-row
        // document runs from 0 to 2 and needs one integer digit.
        for (int s = 1; s <= series; ++s)
            d.DataItems()(r, s) = value ? value(r, s) : r * s;
    }
    d.SetYearMin(2000);
    // With no rows the last year falls back to 2000 and not to 1999, which would lie before the
    // first.
    d.SetYearMax(2000 + std::max(rows - 1, 0));
    d.SetYrsIntrvls(1);
    return d;
}

// Both limits are set together with the switch. Turning automatic scaling off alone leaves them
// unset, which a later test does on purpose.
void fixScale(GraphItemDetails& item, double lo, double hi)
{
    item.AutoScaling = false;
    item.ScaleMin = lo;
    item.ScaleMax = hi;
}

// A window of a given client size, as the renderer sees it.
struct FakeHost final : GraphHost {
    // The minimum starts at 0 x 0, so whatever a test reads afterwards was set by the drawing.
    QSize size, minimum{0, 0};
    explicit FakeHost(QSize s) : size(s) {}
    QSize clientSize() const override { return size; }
    QSize clientMinimumSize() const override { return minimum; }
    void setClientMinimumSize(const QSize& s) override { minimum = s; }
    int minimumWidth() const { return minimum.width(); }
    QSize minimumSize() const { return minimum; }
};

// Draws once in its constructor and keeps the recorded calls for the queries below. The painter
// ends with the constructor, so the record is complete before a test reads it.
struct Drawing {
    RecordingSurface surface;
    LineGraph graph{nullptr};
    // The surface reaches about 50 units past the target on the right and below, so that a
    // background limited to the target would be noticed. Without a host the graph has no window to
    // adjust.
    explicit Drawing(const GraphData& d, QRect target = QRect(0, 0, 800, 500), GraphHost* host = nullptr)
        : surface(target.right() + 50, target.bottom() + 50), graph(host)
    {
        QPainter p(&surface);
        graph.DrawGraphic(p, target, d);
    }
    const std::vector<RecordingEngine::Line>& lines() const { return surface.engine().lines; }
    // Passing true selects lines drawn under the plot's clip, the curves and error bars; false
    // selects the rest, such as frame, ticks and legend samples.
    std::vector<RecordingEngine::Line> linesOf(const QColor& c, bool clipped) const
    {
        std::vector<RecordingEngine::Line> out;
        for (const auto& l : lines())
            if (l.color == c && l.clip.has_value() == clipped)
                out.push_back(l);
        return out;
    }
    // The pointers refer into the surface's own list, so they are valid while this Drawing lives
    // and nothing more is drawn on it.
    std::vector<const RecordingEngine::Text*> textsOf(const QColor& c) const
    {
        std::vector<const RecordingEngine::Text*> out;
        for (const auto& t : surface.engine().texts)
            if (t.color == c)
                out.push_back(&t);
        return out;
    }
};

bool near(double a, double b, double tol = 1e-6) { return std::fabs(a - b) <= tol; }

// Accepts the line in either direction, because which end the renderer starts from makes no
// difference to the picture.
bool hasLine(const std::vector<RecordingEngine::Line>& lines, QPointF a, QPointF b, double tol = 1e-6)
{
    for (const auto& l : lines) {
        if ((near(l.line.x1(), a.x(), tol) && near(l.line.y1(), a.y(), tol) && near(l.line.x2(), b.x(), tol)
             && near(l.line.y2(), b.y(), tol))
            || (near(l.line.x1(), b.x(), tol) && near(l.line.y1(), b.y(), tol) && near(l.line.x2(), a.x(), tol)
                && near(l.line.y2(), a.y(), tol)))
            return true;
    }
    return false;
}

// The drawn stretches of a curve: consecutive polyline pieces of one group joined up.
std::vector<std::pair<QPointF, QPointF>> stretches(const std::vector<RecordingEngine::Line>& lines)
{
    // A new stretch begins at another group or where a piece does not start at the end of the last
    // one. Just the two ends are kept, so a dash that runs round a corner counts as one stretch
    // from its start to its end.
    std::vector<std::pair<QPointF, QPointF>> out;
    int group = -1;
    for (const auto& l : lines) {
        // The test for an empty list has to come before the one that reads its last entry.
        if (l.group != group || out.empty() || out.back().second != l.line.p1())
            out.push_back({l.line.p1(), l.line.p2()});
        else
            out.back().second = l.line.p2();
        group = l.group;
    }
    return out;
}

class LineGraphTest : public ::testing::Test {
protected:
    // Labels such as 4.0 are compared as text, so the decimal sign must not depend on the machine.
    // TearDown puts the system's locale back for tests that run later in the same process.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(LineGraphTest, LeftMarginFollowsTheDigitsTable)
{
    struct Case { int digits, decimals, want; };
    // The width follows the sum of digits and decimals: 1 to 7 give 30, 39, 45, 51, 57, 63 and 69,
    // and any other sum gives 63. So 3 + 3 takes 63 from the table, while 5 + 3 = 8 gets the same
    // number as the default.
    const Case cases[] = {{1, 0, 30}, {1, 1, 39}, {2, 1, 45}, {3, 1, 51}, {4, 1, 57}, {3, 3, 63},
                          {4, 3, 69}, {5, 3, 63}, {0, 0, 63}, {-1, 0, 63},
                          // values a graph file may hold: no overflow, the wide default
                          {INT_MAX, INT_MAX, 63}, {INT_MIN, INT_MIN, 63}, {INT_MAX, 1, 63}};
    for (const Case& c : cases) {
        GraphData d = makeDoc(3, 1);
        d.IntegerDigitsCountLine()[1] = c.digits;
        d.NumberTypeLine()[1] = c.decimals;
        // The 20 is a fixed part that is added once, however many series there are.
        EXPECT_EQ(LineGraph::LeftMargin(d), 20 + c.want) << c.digits << "+" << c.decimals;
    }
    GraphData two = makeDoc(3, 2);
    // Entry 0 is the X axis and does not count. Series 1 has 2 + 1 = 3 places and takes 45; series
    // 2 has 7 + 0 = 7 and takes 69.
    two.IntegerDigitsCountLine() = {1, 2, 7, 1, 1, 1};
    two.NumberTypeLine() = {0, 1, 0, 1, 1, 1};
    EXPECT_EQ(LineGraph::LeftMargin(two), 20 + 45 + 69);
}

TEST_F(LineGraphTest, FrameTicksAndPlotRectangle)
{
    GraphData d = makeDoc(11, 1);
    d.Details().TicksX = 4;
    d.Details().TicksY = 5;
    d.Details().ForeColor = Platform::Color::FromArgb(10, 20, 30);
    const QColor fore(10, 20, 30);
    Drawing dr(d, QRect(10, 20, 800, 500));
    const int m = 20 + 39; // one series, 1 digit + 1 decimal
    // The plot keeps 65 units free above, 22 at the right, and 60 for the legend plus 22 below.
    // Here that leaves 719 x 353 units with the corner at (69, 85).
    const double left = 10 + m, top = 20 + 65, width = 800 - m - 22, height = 500 - 65 - 60 - 22;
    const auto frame = dr.linesOf(fore, false);
    EXPECT_TRUE(hasLine(frame, {left, top + height}, {left, top}));
    EXPECT_TRUE(hasLine(frame, {left, top + height}, {left + width, top + height}));
    EXPECT_TRUE(hasLine(frame, {left + width, top + height}, {left + width, top}));
    EXPECT_TRUE(hasLine(frame, {left + width, top}, {left, top}));
    // Five intervals need six ticks, counted from the bottom edge upwards and reaching 5 units out
    // of the plot.
    for (int i = 0; i <= 5; ++i)
        EXPECT_TRUE(hasLine(frame, {left - 5, top + height - i * height / 5}, {left, top + height - i * height / 5})) << i;
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(hasLine(frame, {left + i * width / 4, top + height}, {left + i * width / 4, top + height + 5})) << i;
    // The exact count shows that nothing else is drawn unclipped in this colour: 4 edges, 6 ticks
    // on Y and 5 on X.
    EXPECT_EQ(frame.size(), 4u + 6u + 5u);
    // the background covers the whole surface
    ASSERT_FALSE(dr.surface.engine().fills.empty());
    // The base class has to be named because the surface's own width function, which measures
    // text, hides the one of the paint device.
    EXPECT_EQ(dr.surface.engine().fills.front().rect, QRectF(0, 0, dr.surface.QPaintDevice::width(), dr.surface.QPaintDevice::height()));
}

TEST_F(LineGraphTest, PointsMapOntoThePlotAndEndAtTheLastRow)
{
    // 12 rows with a step of 5: rows 0, 5, 10 and the last row 11.
    GraphData d = makeDoc(12, 1, [](int r, int) { return r * r; });
    // 11 is no multiple of 5, so a plain stepping loop would stop at row 10. The curve still has
    // to reach the last row.
    d.SetYrsIntrvls(5);
    d.Details().Items[1].LineStyle = 0;
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(200, 0, 0);
    Drawing dr(d);
    const double left = 59, bottom = 65 + 353, width = 800 - 59 - 22, height = 353;
    const auto curve = dr.linesOf(QColor(200, 0, 0), true);
    const auto s = stretches(curve);
    ASSERT_EQ(s.size(), 1u);
    std::vector<QPointF> vertices{curve.front().line.p1()};
    for (const auto& l : curve)
        vertices.push_back(l.line.p2());
    // drawn in one-unit pieces: the data points are among the vertices
    auto mapped = [&](int r) {
        return QPointF(left + r * width / 11.0, bottom - (r * r - 0.0) * height / 121.0);
    };
    for (int r : {0, 5, 10, 11}) {
        bool found = false;
        for (const QPointF& v : vertices)
            found = found || (near(v.x(), mapped(r).x(), 1e-6) && near(v.y(), mapped(r).y(), 1e-6));
        EXPECT_TRUE(found) << "row " << r;
    }
    // nothing between row 0 and row 5 other than the straight line between them
    for (const QPointF& v : vertices)
        if (v.x() > mapped(0).x() && v.x() < mapped(5).x()) {
            const double t = (v.x() - mapped(0).x()) / (mapped(5).x() - mapped(0).x());
            EXPECT_NEAR(v.y(), mapped(0).y() + t * (mapped(5).y() - mapped(0).y()), 1e-6);
        }
    // every piece lies inside the plot's clip
    for (const auto& l : curve)
        EXPECT_EQ(*l.clip, QRectF(left, 65, width, height));
}

TEST_F(LineGraphTest, LabelsTruncateOnYAndRoundOnX)
{
    GraphData d = makeDoc(3, 1);
    d.Details().TicksX = 4;
    d.Details().TicksY = 4;
    // Four intervals from 0 to 10 put ticks at 2.5 and 7.5, which become 3 and 8 on X. On Y, the
    // ticks at -2.5 and 2.5 drop their half and become -2 and 2.
    fixScale(d.Details().Items[0], 0, 10);
    fixScale(d.Details().Items[1], -5, 5);
    d.NumberTypeLine()[0] = 0;
    d.NumberTypeLine()[1] = 0;
    d.IntegerDigitsCountLine()[1] = 1;
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(0, 0, 190);
    Drawing dr(d);
    const double left = 20 + 30, bottom = 65 + 353;
    const double width = 800 - 50 - 22;

    std::vector<QString> x;
    // The X labels are recognised by their place, 16 units below the plot, because other texts are
    // black too.
    for (const auto* t : dr.textsOf(Qt::black))
        if (near(dr.surface.topLeft(*t).y(), bottom + 16, 1e-6))
            x.push_back(t->text);
    EXPECT_EQ(x, (std::vector<QString>{"0", "3", "5", "8", "10"}));
    // each X label centred on its tick
    for (int i = 0; i <= 4; ++i) {
        const QString text = x[i];
        const auto* t = dr.surface.findText(text, QColor(Qt::black));
        ASSERT_TRUE(t);
        EXPECT_NEAR(dr.surface.topLeft(*t).x(), left + i * width / 4 - dr.surface.width(text, t->font) / 2, 1.0 / 32); // text places are kept in 1/64
    }

    std::vector<QString> y;
    // Leaves out the turned axis title by its transform and the legend entry, which has the same
    // colour, by its place below the plot.
    for (const auto* t : dr.textsOf(QColor(0, 0, 190)))
        if (t->transform.isIdentity() && dr.surface.topLeft(*t).y() < bottom)
            y.push_back(t->text);
    EXPECT_EQ(y, (std::vector<QString>{"-5", "-2", "0", "2", "5"}));
    // the column ends 20 units left of the plot (measured with the widest, Ymax, label)
    const auto* five = dr.surface.findText("5", QColor(0, 0, 190));
    ASSERT_TRUE(five);
    const double w5 = dr.surface.width("5", five->font);
    // The column's left edge is cut to a whole unit. It depends on the width of the label for the
    // largest value plus the gap of 20.
    EXPECT_EQ(dr.surface.topLeft(*five).x(), std::trunc(left - (w5 + 20)));
    // tick spacing cut to whole units: 353 / 4 = 88
    EXPECT_EQ(dr.surface.topLeft(*five).y(), bottom - 6 - 4 * 88);
}

TEST_F(LineGraphTest, EachSeriesPutsItsColumnAndTitleFurtherLeft)
{
    // The two series reach 4 and 4000, and with one and two decimals their top labels are 4.0 and
    // 4000.00. Such different widths show whose width moves which column.
    GraphData d = makeDoc(5, 2, [](int r, int s) { return s == 1 ? r : 1000 * r; });
    d.NumberTypeLine() = {0, 1, 2, 1, 1, 1};
    d.AllocateLeftMarg();
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(1, 2, 3);
    d.Details().Items[2].TraceColor = Platform::Color::FromArgb(4, 5, 6);
    Drawing dr(d);
    const double left = LineGraph::LeftMargin(d);
    const auto* top1 = dr.surface.findText("4.0");
    const auto* top2 = dr.surface.findText("4000.00");
    ASSERT_TRUE(top1 && top2);
    const double w1 = dr.surface.width("4.0", top1->font), w2 = dr.surface.width("4000.00", top2->font);
    EXPECT_EQ(dr.surface.topLeft(*top1).x(), std::trunc(left - (w1 + 20)));
    // The second column starts left of the first one, so its offset contains both label widths and
    // both gaps of 20.
    EXPECT_EQ(dr.surface.topLeft(*top2).x(), std::trunc(left - (w1 + 20 + w2 + 20)));
    EXPECT_DOUBLE_EQ(dr.graph.LabelColumnOffset(), w1 + 20 + w2 + 20);

    // the vertical titles read bottom to top, left of their columns, centred on the plot
    for (const auto& [name, offset] : {std::pair{QString("S1"), w1 + 20}, std::pair{QString("S2"), w1 + w2 + 40}}) {
        const RecordingEngine::Text* title = nullptr;
        // Finds the title by its exact name together with a transform that is not the identity, as
        // upright texts have none.
        for (const auto& t : dr.surface.engine().texts)
            if (t.text == name && !t.transform.isIdentity())
                title = &t;
        ASSERT_TRUE(title) << name.toStdString();
        const double lineHeight = QFontMetricsF(title->font, &dr.surface).lineSpacing();
        // The text is placed in turned coordinates, so its corner has to be mapped back before it
        // can be compared with the plot.
        const QPointF corner = title->transform.map(dr.surface.topLeft(*title));
        EXPECT_EQ(corner.x(), std::trunc(left - offset - lineHeight - 2));
        const double w = dr.surface.width(name, title->font);
        // The turned text starts at its lower end, so half its length is added to the plot's
        // middle at 65 + 176.5 = 241.5.
        EXPECT_NEAR(corner.y(), 65 + 353 / 2.0 + w / 2, 1e-6);
        // the text runs upwards
        const QPointF along = title->transform.map(QPointF(1, 0)) - title->transform.map(QPointF(0, 0));
        EXPECT_NEAR(along.x(), 0, 1e-9);
        // Y grows downwards on the surface, so a step along the text that reads upwards has the
        // direction (0, -1).
        EXPECT_NEAR(along.y(), -1, 1e-9);
    }
}

TEST_F(LineGraphTest, AutomaticRangesOfFlatSeries)
{
    struct Case { double value; bool errorBars; std::vector<QString> want; };
    // A flat series gets the range from half its value to one and a half times it: 4 gives 2 to 6
    // in ten steps of 0.4. For -4 the same rule gives -2 at the bottom and -6 at the top, so that
    // axis runs downwards in value.
    const Case cases[] = {
        {4, false, {"2.0", "2.4", "2.8", "3.2", "3.6", "4.0", "4.4", "4.8", "5.2", "5.6", "6.0"}},
        {0, false, {"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"}},
        {-4, false, {"-2.0", "-2.4", "-2.8", "-3.2", "-3.6", "-4.0", "-4.4", "-4.8", "-5.2", "-5.6", "-6.0"}},
        // with error bars on, every row from row 1 widens the range by 0.1
        {4, true, {"3.9", "3.9", "3.9", "4.0", "4.0", "4.0", "4.0", "4.0", "4.1", "4.1", "4.1"}},
    };
    for (const Case& c : cases) {
        GraphData d = makeDoc(4, 1, [&](int, int) { return c.value; });
        d.SetShowErrorBars(c.errorBars);
        d.Details().Items[1].TraceColor = Platform::Color::FromArgb(0, 90, 0);
        Drawing dr(d);
        std::vector<QString> y;
        // The turned title and the legend entry share the series' colour and are left out, which
        // leaves the eleven axis labels from bottom to top.
        for (const auto* t : dr.textsOf(QColor(0, 90, 0)))
            if (t->transform.isIdentity() && t->text != "S1: ")
                y.push_back(t->text);
        EXPECT_EQ(y, c.want) << c.value;
    }
    // a series of zeros lies along the bottom edge
    GraphData zeros = makeDoc(4, 1, [](int, int) { return 0.0; });
    zeros.Details().Items[1].TraceColor = Platform::Color::FromArgb(0, 90, 0);
    Drawing dz(zeros);
    // The range from 0 to 0 has no height, so mapping a value by dividing through it would fail.
    // The curve has to lie on the bottom edge at 418.
    for (const auto& l : dz.linesOf(QColor(0, 90, 0), true)) {
        EXPECT_DOUBLE_EQ(l.line.y1(), 65 + 353);
        EXPECT_DOUBLE_EQ(l.line.y2(), 65 + 353);
    }
}

TEST_F(LineGraphTest, DashPatternRunsOnAcrossCorners)
{
    // One unit of the plot per unit of value on both axes: plot 128 x 100 at (50, 65).
    GraphData d = makeDoc(3, 1);
    d.DataItems()(0, 0) = 0;
    d.DataItems()(0, 1) = 60;
    d.DataItems()(1, 0) = 49;
    d.DataItems()(1, 1) = 60;
    d.DataItems()(2, 0) = 49; // a segment with equal X values
    d.DataItems()(2, 1) = 10;
    d.NumberTypeLine()[1] = 0;
    fixScale(d.Details().Items[0], 0, 128);
    fixScale(d.Details().Items[1], 0, 100);
    d.Details().Items[1].LineStyle = 1;
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(250, 0, 0);
    // A target of 200 x 247 minus 50 and 22 across and 65, 60 and 22 down leaves the plot of 128 x
    // 100, the same as the two fixed scales.
    Drawing dr(d, QRect(0, 0, 200, 247));
    const double x0 = 50, y0 = 165 - 60;
    const auto s = stretches(dr.linesOf(QColor(250, 0, 0), true));
    // pattern 1: on 12, off 8, on 4, off 8, on 4, off 8, on 12, off 8
    const std::vector<std::pair<QPointF, QPointF>> want = {
        {{x0, y0}, {x0 + 12, y0}},
        {{x0 + 20, y0}, {x0 + 24, y0}},
        {{x0 + 32, y0}, {x0 + 36, y0}},
        {{x0 + 44, y0}, {x0 + 49, y0 + 7}}, // 5 units before the corner, 7 after
        {{x0 + 49, y0 + 15}, {x0 + 49, y0 + 27}},
        {{x0 + 49, y0 + 35}, {x0 + 49, y0 + 39}},
        {{x0 + 49, y0 + 47}, {x0 + 49, y0 + 50}},
    };
    ASSERT_EQ(s.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(s[i].first.x(), want[i].first.x(), 1e-6) << i;
        EXPECT_NEAR(s[i].first.y(), want[i].first.y(), 1e-6) << i;
        EXPECT_NEAR(s[i].second.x(), want[i].second.x(), 1e-6) << i;
        EXPECT_NEAR(s[i].second.y(), want[i].second.y(), 1e-6) << i;
    }
}

TEST_F(LineGraphTest, LegendSamplesShowEachPattern)
{
    // Five series with automatic patterns: series n uses pattern n - 1, none the same.
    GraphData d = makeDoc(3, 5);
    const QColor colors[] = {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0), QColor(5, 0, 0)};
    for (int s = 1; s <= 5; ++s)
        d.Details().Items[s].TraceColor = Platform::Color::FromQColor(colors[s - 1]);
    // The target is wide enough for all five entries in one row, so the height of the legend band
    // stays at 60.
    Drawing dr(d, QRect(0, 0, 1400, 500));
    EXPECT_EQ(dr.graph.LegendBandHeight(), 60);
    const double bottom = 65 + (500 - 65 - 60 - 22);
    int x = 20;
    for (int s = 1; s <= 5; ++s) {
        const auto* label = dr.surface.findText(QString("S%1: ").arg(s));
        ASSERT_TRUE(label);
        EXPECT_EQ(dr.surface.topLeft(*label), QPointF(x, std::trunc(bottom + 51)));
        // The text width is cut to whole units before the sample is placed. The test has to do the
        // same, otherwise the cells below would be shifted by a fraction.
        const int t = int(dr.surface.width(label->text, label->font));
        const double h = QFontMetricsF(label->font, &dr.surface).height();
        const double sampleY = std::trunc(std::trunc(bottom + 51) + h / 2);
        const int start = x + t + 5;
        // the sample: the pattern's on cells at one height
        std::vector<bool> drawn(65, false);
        for (const auto& l : dr.linesOf(colors[s - 1], false)) {
            if (l.line.y1() != sampleY || l.line.y2() != sampleY)
                continue;
            // Cell j covers the unit from start + j - 1 to start + j. It counts as drawn when one
            // line spans it whole, so neighbouring cells may be joined into a longer line.
            for (int j = 1; j <= 64; ++j)
                if (std::min(l.line.x1(), l.line.x2()) <= start + j - 1 && std::max(l.line.x1(), l.line.x2()) >= start + j)
                    drawn[j] = true;
        }
        for (int j = 1; j <= 64; ++j)
            EXPECT_EQ(drawn[j], LineGraph::PatternCellOn(s - 1, j)) << "series " << s << " cell " << j;
        // The next entry starts 20 units after the 64 units of this sample.
        x = start + 64 + 20;
    }
}

TEST_F(LineGraphTest, LegendWrapsAndThePlotLosesHeight)
{
    GraphData d = makeDoc(3, 3);
    for (int s = 1; s <= 3; ++s)
        d.Details().Items[s].LabelName = QString("A rather long series label number %1").arg(s);
    Drawing wide(d, QRect(0, 0, 2000, 500));
    Drawing narrow(d, QRect(0, 0, 420, 500));
    EXPECT_EQ(wide.graph.LegendBandHeight(), 60);
    // In a width of 420 each entry needs its own row. The first row is part of the basic 60, and
    // the two further rows add 20 each.
    ASSERT_EQ(narrow.graph.LegendBandHeight(), 60 + 40);
    // three rows, 20 units apart, each starting at the left
    std::vector<QPointF> corners;
    for (int s = 1; s <= 3; ++s) {
        const auto* t = narrow.surface.findText(QString("A rather long series label number %1: ").arg(s));
        ASSERT_TRUE(t);
        corners.push_back(narrow.surface.topLeft(*t));
    }
    // The plot gives up the extra 40 units: it is 313 high instead of 353, so its bottom edge is
    // at 378 and the first legend row at 429.
    const double bottom = 65 + (500 - 65 - 100 - 22);
    EXPECT_EQ(corners[0], QPointF(20, bottom + 51));
    EXPECT_EQ(corners[1], QPointF(20, bottom + 71));
    EXPECT_EQ(corners[2], QPointF(20, bottom + 91));
}

TEST_F(LineGraphTest, ErrorBarsAtChosenYearsWithCapsAndCuts)
{
    // Values 50 everywhere, fixed scale 0..100 on 100 units of height, X 0..10 on 100 units.
    GraphData d = makeDoc(11, 1, [](int, int) { return 50.0; });
    // Replaces the years by 0 to 10, so that ten units of the plot are one unit of X.
    for (int r = 0; r < 11; ++r)
        d.DataItems()(r, 0) = r;
    d.SetYearMin(0);
    d.SetYearMax(10);
    d.NumberTypeLine()[1] = 0;
    fixScale(d.Details().Items[0], 0, 10);
    fixScale(d.Details().Items[1], 0, 100);
    Kelvo::DoubleTable dev(11, 1);
    dev(2, 0) = 10;  // inside
    dev(4, 0) = 70;  // reaches below and above: cut at the bottom, no lower cap
    dev(6, 0) = 20;
    dev(10, 0) = 5;  // the last row is never visited
    dev(0, 0) = 5;   // X equals Xmin: no bar
    d.SetDeviations(dev);
    // Year 6 has a deviation but is left out here, and year 40 is chosen but has no row. A bar
    // needs both the choice and the data.
    d.SetErrorBarsYear({0, 2, 4, 10, 40});
    d.SetShowErrorBars(true);
    d.Details().Items[1].LineStyle = 0;
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(9, 9, 9);
    Drawing dr(d, QRect(0, 0, 172, 247)); // plot 100 x 100 at (50, 65)
    const double bx = 50, by = 165;
    const auto lines = dr.linesOf(QColor(9, 9, 9), true);
    auto X = [&](double v) { return bx + v * 10; };
    // One unit of value is one unit of height, measured upwards from the bottom edge at 165.
    auto Y = [&](double v) { return by - v; };
    // year 2: bar 40..60 with both caps
    EXPECT_TRUE(hasLine(lines, {X(2), Y(40)}, {X(2), Y(60)}));
    EXPECT_TRUE(hasLine(lines, {X(2) - 5, Y(60)}, {X(2) + 5, Y(60)}));
    EXPECT_TRUE(hasLine(lines, {X(2) - 5, Y(40)}, {X(2) + 5, Y(40)}));
    // year 4: below the plot, so from the bottom edge to its upper end, upper cap only
    EXPECT_TRUE(hasLine(lines, {X(4), by}, {X(4), Y(120)}));
    EXPECT_TRUE(hasLine(lines, {X(4) - 5, Y(120)}, {X(4) + 5, Y(120)}));
    EXPECT_FALSE(hasLine(lines, {X(4) - 5, by}, {X(4) + 5, by}));
    // year 6 was not chosen, years 0 and 10 carry none
    for (double x : {X(0), X(6), X(10)})
        for (const auto& l : lines)
            EXPECT_FALSE(near(l.line.x1(), x) && near(l.line.x2(), x) && l.line.y1() != l.line.y2())
                << "bar at " << x;
}

TEST_F(LineGraphTest, ErrorBarCutAtTheTopHasNoUpperCap)
{
    GraphData d = makeDoc(5, 1, [](int, int) { return 90.0; });
    for (int r = 0; r < 5; ++r)
        d.DataItems()(r, 0) = r;
    d.SetYearMin(0);
    fixScale(d.Details().Items[0], 0, 4);
    fixScale(d.Details().Items[1], 0, 100);
    d.NumberTypeLine()[1] = 0;
    Kelvo::DoubleTable dev(5, 1);
    // The bar spans 90 - 20 = 70 to 110. The upper end is over the scale's 100, so it is moved to
    // the top edge and loses its cap.
    dev(2, 0) = 20;
    d.SetDeviations(dev);
    d.SetErrorBarsYear({2});
    d.SetShowErrorBars(true);
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(9, 9, 9);
    Drawing dr(d, QRect(0, 0, 172, 247));
    const auto lines = dr.linesOf(QColor(9, 9, 9), true);
    // Year 2 is the middle of the scale from 0 to 4, so it is 50 units into the plot.
    const double x = 50 + 50, by = 165;
    EXPECT_TRUE(hasLine(lines, {x, by - 70}, {x, by - 100}));
    EXPECT_TRUE(hasLine(lines, {x - 5, by - 70}, {x + 5, by - 70}));
    EXPECT_FALSE(hasLine(lines, {x - 5, by - 100}, {x + 5, by - 100}));
}

TEST_F(LineGraphTest, CrowdedXLabelsKeepTheWindowFromNarrowing)
{
    FakeHost host(QSize(700, 400));
    GraphData d = makeDoc(3, 1, [](int r, int) { return r; });
    // 25 intervals mean 26 labels with three decimals on a plot about 619 units wide, so just
    // under 25 units are left for one label.
    d.Details().TicksX = 25;
    d.NumberTypeLine()[0] = 3;
    {
        Drawing dr(d, QRect(0, 0, 700, 400), &host);
    }
    // When the labels are crowded, the present client width becomes the minimum, so the window can
    // grow but not shrink further.
    EXPECT_EQ(host.minimumWidth(), 700);
    d.Details().TicksX = 3;
    // A fresh host, so that the minimum set for the crowded case cannot be taken for the result of
    // this one.
    FakeHost roomy(QSize(700, 400));
    {
        Drawing dr(d, QRect(0, 0, 700, 400), &roomy);
    }
    // 480 x 320 counted with the frame
    EXPECT_EQ(roomy.minimumSize(), QSize(480 - LineGraph::HostFrameWidth, 320 - LineGraph::HostFrameHeight));
}

TEST_F(LineGraphTest, DegenerateDocumentsStillEnd)
{
    struct Case {
        const char* name;
        std::function<void(GraphData&)> change;
    };
    // Each case breaks one thing in an otherwise sound document. The extremes matter because
    // adding INT_MAX to a row number or negating INT_MIN overflows an int, and a step of 0 or less
    // would not move a loop forward.
    const Case cases[] = {
        {"step 0", [](GraphData& d) { d.SetYrsIntrvls(0); }},
        {"step -3", [](GraphData& d) { d.SetYrsIntrvls(-3); }},
        {"step INT_MAX", [](GraphData& d) { d.SetYrsIntrvls(INT_MAX); }},
        {"same X everywhere", [](GraphData& d) { for (int r = 0; r < d.GetDataRowCount(); ++r) d.DataItems()(r, 0) = 5; }},
        {"years running down", [](GraphData& d) { for (int r = 0; r < d.GetDataRowCount(); ++r) d.DataItems()(r, 0) = -r; }},
        {"zero ticks", [](GraphData& d) { d.Details().TicksX = 0; d.Details().TicksY = 0; }},
        {"negative ticks", [](GraphData& d) { d.Details().TicksX = -4; d.Details().TicksY = INT_MIN; }},
        {"huge ticks", [](GraphData& d) { d.Details().TicksX = INT_MAX; d.Details().TicksY = INT_MAX; }},
        {"no rows", [](GraphData& d) { d.AllocateDataItems(0, 3); }},
        {"no columns", [](GraphData& d) { d.AllocateDataItems(0, 0); }},
        {"line style 9", [](GraphData& d) { d.Details().Items[1].LineStyle = 9; }},
        {"line style -7", [](GraphData& d) { d.Details().Items[2].LineStyle = -7; }},
        {"unset fixed scale", [](GraphData& d) { d.Details().Items[1].AutoScaling = false; }},
        {"huge values", [](GraphData& d) { d.DataItems()(3, 1) = 1e300; d.DataItems()(4, 1) = -1e300; }},
        {"not a number", [](GraphData& d) { d.DataItems()(3, 1) = std::nan(""); }},
        {"error years outside the table", [](GraphData& d) {
             // The deviation table has two rows and one column, while the data have twenty rows
             // and two series. Year 2001 lies inside it for series 1, whereas 2005, and anything
             // for series 2, lies outside.
             Kelvo::DoubleTable dev(2, 1);
             dev(0, 0) = 1;
             dev(1, 0) = 1;
             d.SetDeviations(dev);
             d.SetErrorBarsYear({INT_MIN, 1999, 2001, 2005, INT_MAX});
             d.SetShowErrorBars(true);
         }},
        {"tiny target", [](GraphData& d) { d.Details().TicksY = 3; }},
    };
    for (const Case& c : cases) {
        GraphData d = makeDoc(20, 2, [](int r, int s) { return std::sin(r) * 10 * s; });
        c.change(d);
        // A target of 5 x 5 is smaller than the margins, so the computed plot size is negative.
        const QRect target = std::string(c.name) == "tiny target" ? QRect(0, 0, 5, 5) : QRect(0, 0, 640, 400);
        Drawing dr(d, target);
        // Reaching this line shows that the drawing ended. Some lines, such as those of the frame,
        // have to be there for any document.
        EXPECT_FALSE(dr.lines().empty()) << c.name;
    }
}

TEST_F(LineGraphTest, MoreSeriesThanFiveDrawFive)
{
    GraphData d = makeDoc(5, 7);
    Drawing dr(d, QRect(0, 0, 2400, 500));
    int legends = 0;
    // Legend texts are the series names followed by a colon and a space, which sets them apart
    // from the axis titles with the same names.
    for (const auto& t : dr.surface.engine().texts)
        legends += t.text.endsWith(": ") ? 1 : 0;
    EXPECT_EQ(legends, 5);
}

TEST_F(LineGraphTest, StepBelowOneDrawsEveryRow)
{
    // The values alternate between 0 and 10, so a row that was skipped would remove a turn from
    // the zig-zag.
    GraphData d = makeDoc(6, 1, [](int r, int) { return (r % 2) * 10.0; });
    d.SetYrsIntrvls(0);
    d.Details().Items[1].LineStyle = 0;
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(7, 7, 7);
    Drawing dr(d);
    // a zig-zag through all six rows: five straight stretches meeting at the rows
    const auto curve = dr.linesOf(QColor(7, 7, 7), true);
    ASSERT_FALSE(curve.empty());
    int turns = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const double a = curve[i - 1].line.dy(), b = curve[i].line.dy();
        // Counts changes between rising and falling. Six rows make five stretches, and these meet
        // at the four inner rows.
        turns += (a < 0) != (b < 0) ? 1 : 0;
    }
    EXPECT_EQ(turns, 4);
    EXPECT_NEAR(curve.back().line.x2(), 800 - 22, 1e-6); // ends at the last row
}

TEST_F(LineGraphTest, DrawsIntoAnImage)
{
    GraphData d = makeDoc(10, 2);
    d.Details().Items[1].LineStyle = 0;
    d.Details().Items[1].TraceColor = Platform::Color::FromArgb(255, 0, 0);
    d.Details().BackgroundColor = Platform::Color::FromArgb(240, 240, 200);
    QImage img(640, 400, QImage::Format_RGB32);
    // Black differs from the document's background, so the pixel checked below must have been
    // painted by the graph.
    img.fill(Qt::black);
    {
        // The painter lives in its own block because it has to finish before the pixels are read.
        QPainter p(&img);
        LineGraph(nullptr).DrawGraphic(p, img.rect(), d);
    }
    // A pixel in the corner lies outside the plot, so the background colour must reach beyond the
    // plot itself.
    EXPECT_EQ(img.pixel(2, 2), qRgb(240, 240, 200));
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red += img.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 200);
}

TEST_F(LineGraphTest, PrintedTextsKeepTheirSizeInPoints)
{
    GraphData d = makeDoc(5, 1);
    d.Details().SetTitle("Title");
    // a page at 200 dots per inch drawn in units of 1/100 inch
    RecordingSurface page(1700, 2200, 200);
    {
        QPainter p(&page);
        // Sets the units before anything is drawn. At 200 dots per inch, one hundredth of an inch
        // is 2 dots, which is the factor in the expected place below.
        BaseGraph::UseHundredthsOfInch(p);
        LineGraph(nullptr).DrawGraphic(p, QRect(100, 100, 650, 400), d);
    }
    const auto* label = page.findText("S1: ");
    const auto* heading = page.findText("Title");
    ASSERT_TRUE(label && heading);
    // set at the page's own resolution: the scale is taken out of the text's transform
    EXPECT_DOUBLE_EQ(label->font.pointSizeF(), 7.5);
    EXPECT_DOUBLE_EQ(heading->font.pointSizeF(), 8.5);
    EXPECT_TRUE(heading->font.bold());
    // A factor of 2 here would mean that the page scale was applied on top of a font already set
    // in points, and the text would print at twice its size.
    EXPECT_NEAR(label->transform.m11(), 1.0, 1e-9);
    EXPECT_NEAR(label->transform.m22(), 1.0, 1e-9);
    // and placed where the units put it: the legend row starts 20 units right of the target
    const QPointF corner = label->transform.map(label->baseline - QPointF(0, QFontMetricsF(label->font, &page).ascent()));
    EXPECT_NEAR(corner.x(), 2 * (100 + 20), 1e-6);
    // the vertical title keeps its turn
    for (const auto& t : page.engine().texts)
        if (t.text == "S1") {
            // Entries of -1 and 1 are a plain quarter turn without any scale, so the turned text
            // keeps its size in points as well.
            EXPECT_NEAR(t.transform.m12(), -1.0, 1e-9);
            EXPECT_NEAR(t.transform.m21(), 1.0, 1e-9);
        }
    // on screen the fonts are the points themselves
    RecordingSurface screen(800, 600);
    {
        QPainter p(&screen);
        LineGraph(nullptr).DrawGraphic(p, QRect(0, 0, 800, 500), d);
    }
    EXPECT_DOUBLE_EQ(screen.findText("S1: ")->font.pointSizeF(), 7.5);
    EXPECT_DOUBLE_EQ(screen.findText("Title")->font.pointSizeF(), 8.5);
}

TEST_F(LineGraphTest, GraphTitleAndXAxisTitlePlaces)
{
    GraphData d = makeDoc(5, 1);
    d.Details().SetTitle("Stand growth");
    d.Details().Items[0].LabelName = "Year of the stand";
    // an odd plot width: 801 - 59 - 22 = 720 - 1
    Drawing dr(d, QRect(10, 20, 800 - 1, 500));
    const double left = 10 + 59, top = 20 + 65;
    const int width = 799 - 59 - 22, height = 500 - 65 - 60 - 22;
    const auto* title = dr.surface.findText("Stand growth");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->font.bold());
    const double tw = dr.surface.width("Stand growth", title->font);
    const double th = QFontMetricsF(title->font, &dr.surface).height();
    // whole units: half the plot width and half the title width each cut
    EXPECT_EQ(dr.surface.topLeft(*title), QPointF(left + width / 2 - int(tw / 2), top - int(th) - 5));
    // the X axis title starts 10 units left of the plot's middle, 30 below the plot
    const auto* axis = dr.surface.findText("Year of the stand");
    ASSERT_TRUE(axis);
    EXPECT_FALSE(axis->font.bold());
    // The axis title starts at a fixed distance from the middle and is not centred by its own
    // width: x is 69 + 359 - 10 = 418 and y is 85 + 353 + 30 = 468.
    EXPECT_EQ(dr.surface.topLeft(*axis), QPointF(left + width / 2.0 - 10, top + height + 30));
}

namespace {

// The dash walk as the drawing rules state it, in horizontal steps of one unit of length: the
// pieces it visits, each drawn or not.
struct WalkPiece {
    QPointF a, b;
    bool on;
};

// Walks along the points in steps of one unit of length, one pattern cell per step, and carries an
// unfinished cell over to the next segment. X must rise strictly from point to point, because the
// slope divides by the difference.
std::vector<WalkPiece> referenceWalk(const std::vector<QPointF>& points, int pattern)
{
    std::vector<WalkPiece> out;
    int cell = 1;
    // The length of the current cell that is still to be walked. It is kept as a length along the
    // curve, not as a distance in X, because the next segment may have another slope.
    double leftover = 0;
    auto advance = [&] { cell = cell == 64 ? 1 : cell + 1; };
    for (std::size_t i = 1; i < points.size(); ++i) {
        QPointF P = points[i - 1];
        const QPointF Q = points[i];
        const double m = (Q.y() - P.y()) / (Q.x() - P.x());
        // The length of curve per unit of X, so its inverse is the step in X for one unit of
        // length. A slope of 0.75 gives k = 1.25 and a step of 0.8.
        const double k = std::sqrt(1 + m * m);
        const double sx = 1 / k;
        double lx = leftover / k;
        // The segment is shorter than what is left of the cell. It is drawn whole in the state of
        // that cell, and the cell does not advance because it is not finished yet.
        if (lx > Q.x() - P.x()) {
            out.push_back({P, Q, LineGraph::PatternCellOn(pattern, cell)});
            lx -= Q.x() - P.x();
        } else {
            // Finishes the cell begun on the previous segment before whole steps start, so the
            // pattern continues across the corner.
            if (lx != 0) {
                const QPointF E(P.x() + lx, P.y() + m * lx);
                out.push_back({P, E, LineGraph::PatternCellOn(pattern, cell)});
                advance();
                P = E;
            }
            for (double x = P.x(); x <= Q.x() - sx; x += sx) {
                const QPointF E(x + sx, P.y() + m * sx);
                out.push_back({P, E, LineGraph::PatternCellOn(pattern, cell)});
                advance();
                P = E;
            }
            // The rest of the segment begins a cell but does not complete it, so there is no
            // advance here. With the step of 0.8 and a segment 2 wide in X, two steps reach 1.6
            // and the rest is 0.4; the 0.4 still missing is 0.4 * 1.25 = 0.5 units of length.
            out.push_back({P, Q, LineGraph::PatternCellOn(pattern, cell)});
            lx = sx - (Q.x() - P.x());
        }
        leftover = lx * k;
    }
    return out;
}

// Finds the nearest point on the segment, not on the endless line through it. A segment without
// length is treated as a point, which avoids a division by zero.
double distanceToSegment(QPointF p, const QLineF& l)
{
    const QPointF d = l.p2() - l.p1();
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - l.x1()) * d.x() + (p.y() - l.y1()) * d.y()) / len2 : 0;
    // Without this limit, a point beyond an end of a dash would count as covered by it.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = l.p1() + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

} // namespace

TEST_F(LineGraphTest, DashWalkAgreesWithTheStepRuleOnLongCurves)
{
    // One unit of the plot per unit of value: plot 400 x 300 at (50, 65).
    unsigned seed = 12345;
    // A small generator with a fixed seed, so the curves are the same in each run and on each
    // platform. The unsigned arithmetic wraps in a defined way, and the result lies from 0 to 1.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int pattern = 1; pattern <= 4; ++pattern) {
        const int rows = 25;
        GraphData d = makeDoc(rows, 1);
        double x = 1;
        for (int r = 0; r < rows; ++r) {
            d.DataItems()(r, 0) = x;
            d.DataItems()(r, 1) = 10 + 280 * next();
            // X grows by 0.3 to 9.8 per row, so it rises strictly as the reference walk requires,
            // and after 24 steps it is at most 236.2, well inside the scale of 400.
            x += 0.3 + 9.5 * next();
        }
        d.NumberTypeLine()[1] = 0;
        fixScale(d.Details().Items[0], 0, 400);
        fixScale(d.Details().Items[1], 0, 300);
        d.Details().Items[1].LineStyle = pattern;
        d.Details().Items[1].TraceColor = Platform::Color::FromArgb(250, 0, 0);
        Drawing dr(d, QRect(0, 0, 472, 447));
        const auto drawn = dr.linesOf(QColor(250, 0, 0), true);
        std::vector<QPointF> points;
        for (int r = 0; r < rows; ++r)
            points.emplace_back(50 + d.DataItems()(r, 0), 365 - d.DataItems()(r, 1));
        int checked = 0;
        for (const WalkPiece& piece : referenceWalk(points, pattern)) {
            // Very short pieces arise where a cell ends almost at a corner. Their middle is too
            // close to the neighbouring cells to tell on from off.
            if (QLineF(piece.a, piece.b).length() < 1e-3)
                continue;
            const QPointF mid = (piece.a + piece.b) / 2;
            bool nearCorner = false;
            // Near a corner, a dash of the adjoining segment may pass within the tolerance of a
            // gap, so the middle of a piece there proves nothing.
            for (const QPointF& p : points)
                nearCorner = nearCorner || std::hypot(p.x() - mid.x(), p.y() - mid.y()) < 0.5;
            if (nearCorner)
                continue;
            bool covered = false;
            for (const auto& l : drawn)
                covered = covered || distanceToSegment(mid, l.line) < 1e-3;
            ASSERT_EQ(covered, piece.on) << "pattern " << pattern << " at " << mid.x() << "," << mid.y();
            ++checked;
        }
        // Makes sure that the two exclusions above did not leave the comparison with almost
        // nothing to check.
        EXPECT_GT(checked, 1000) << pattern;
    }
}

TEST_F(LineGraphTest, CurvePixelsGiveThePaintersPicture)
{
    // Drawn into images, once with every piece handed to the painter, once with the pixels
    // worked out by the renderer: the two must agree to the pixel.
    struct Doc {
        const char* name;
        int rows;
        int series;
        int lineStyle; // -1: each series its own pattern
        bool clipped;  // fixed scales that send the curves past the plot's edges
        bool errorBars;
        QPoint shift;  // painter translation
    };
    // The dense cases have many rows per pixel column and the sparse one has few. Together with
    // clipped edges, dashes, error bars and a moved origin, they cover the ways in which a curve
    // can meet the pixel grid.
    const Doc docs[] = {
        {"dense smooth, solid", 30000, 3, 0, false, false, {}},
        {"dense jagged, dashed", 30000, 5, -1, false, false, {}},
        {"every row moves, dashed", 4000, 2, -1, false, false, {}},
        {"sparse, clipped, dashed", 40, 4, -1, true, false, {}},
        {"dense, clipped, solid", 9000, 2, 0, true, false, {}},
        {"error bars, shifted painter", 60, 2, -1, false, true, {7, 3}},
        {"jagged, shifted painter", 5000, 3, 2, false, false, {-5, 11}},
    };
    for (const Doc& doc : docs) {
        GraphData d = makeDoc(doc.rows, doc.series, [&](int r, int s) {
            // A slow wave of height 30 around 50 * s with a jitter of up to 1.8 that changes sign
            // from row to row, so neighbouring rows rarely lie on one straight line.
            return 50 * s + 30 * std::sin(r * 3.0 / doc.rows * s) + (r % 2 ? 1.0 : -1.0) * (r % 7) * 0.3;
        });
        for (int s = 1; s <= doc.series; ++s) {
            d.Details().Items[s].LineStyle = doc.lineStyle;
            d.Details().Items[s].TraceColor = Platform::Color::FromArgb(40 * s, 200 - 30 * s, 90);
            if (doc.clipped)
                fixScale(d.Details().Items[s], 50 * s - 10, 50 * s + 15);
        }
        if (doc.clipped)
            fixScale(d.Details().Items[0], 2000 + doc.rows * 0.1, 2000 + doc.rows * 0.8);
        if (doc.errorBars) {
            d.SetShowErrorBars(true);
            DoubleTable dev(doc.rows, doc.series);
            for (int r = 0; r < doc.rows; ++r)
                for (int s = 0; s < doc.series; ++s)
                    dev(r, s) = 2 + r % 5;
            d.SetDeviations(dev);
            // Chooses the second year and each seventh one after it, and the deviations cycle
            // through 2 to 6, so the bars differ in height.
            for (int r = 1; r < doc.rows; r += 7)
                d.ErrorBarsYear().append(2000 + r);
        }
        auto draw = [&](bool curvePixels) {
            QImage img(1000, 640, QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter p(&img);
            // Moves the origin before drawing, so pixels worked out by the renderer have to follow
            // the painter's translation as well.
            p.translate(doc.shift);
            LineGraph graph(nullptr);
            // Has to be set before DrawGraphic, as it decides how the curves of that call reach
            // the image. The rest of the set-up is the same for both pictures.
            graph.SetCurvePixels(curvePixels);
            graph.DrawGraphic(p, QRect(10, 5, 960, 600), d);
            return img;
        };
        const QImage painter = draw(false), pixels = draw(true);
        int differing = 0, curve = 0;
        for (int y = 0; y < painter.height(); ++y)
            for (int x = 0; x < painter.width(); ++x) {
                differing += painter.pixel(x, y) != pixels.pixel(x, y) ? 1 : 0;
                // The series' colours have blue at 90 and green at 170 or less, so this counts
                // curve pixels together with other marks in those colours. Without it, two
                // pictures that both lacked their curves would pass as equal.
                curve += qGreen(painter.pixel(x, y)) < 200 && qBlue(painter.pixel(x, y)) == 90 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << doc.name;
        EXPECT_GT(curve, 500) << doc.name; // the curves were drawn at all
    }
}
