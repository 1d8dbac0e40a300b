/*
 * Checks that a graph document survives being written and read again, once through a file on disk
 * and once through bytes in memory. fullDocument() builds a graph with unusual values in its
 * labels, tables and item details, and expectSame() compares two graphs member by member. The
 * round trips therefore fail on a compared member that is dropped, shifted or rounded on the way.
 */
#include "GraphData.h"
#include "GraphDataFile.h"
#include "GraphFile.h"
#include "Nrbf.h"
#include "TestUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace Kelvo;
using Platform::Color;

namespace {

// A document with every member away from its default.
GraphData fullDocument()
{
    GraphData g;
    g.AllocateDataLabels(4);
    // The third label is a null string, which has to come back as null and not merely as empty.
    g.DataLabels() = {"Year", "Volume", QString(), "Basal area"};
    auto& items = g.Details().Items;
    for (int i = 0; i < 4; ++i) {
        items[i].LabelName = g.DataLabels()[i];
        items[i].Selected = i != 2;
        // Runs from -1 to 2, so a negative style is covered too.
        items[i].LineStyle = i - 1;
    }
    items[1].AutoScaling = false;
    items[1].ScaleMin = -2.5;
    items[1].ScaleMax = 1e300;
    items[1].TraceColor = Color::FromArgb(255, 12, 34, 56);
    items[3].TraceColor = Color::FromKnownColor(Color::Black + 2); // Blue, by name
    // NaN never equals itself, which is why expectSame() compares the scale limits by their bits.
    items[3].ScaleMin = std::nan("");
    g.AllocateDataItems(11, 4);
    // Thirds have no exact binary or short decimal form, so a value such as 10.25 + 1/3 in row 1,
    // column 1 shows a loss of precision.
    for (int r = 0; r < 11; ++r) {
        g.DataItems()[r][0] = 2000 + r;
        for (int c = 1; c < 4; ++c)
            g.DataItems()[r][c] = r * 10.25 + c / 3.0;
    }
    DoubleTable dev(11, 3);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 3; ++c)
            dev[r][c] = std::sqrt(double(r + c));
    g.SetDeviations(dev);
    g.SetShowErrorBars(true);
    g.SetYrsIntrvls(5);
    g.SetYearMin(2000);
    g.SetYearMax(2010);
    g.SetErrorBarsYear({2005, 2010, 2000});
    g.SetVarName("DBH");
    g.NumberTypeLine() = {2, 0, 3, 1, 2, 0};
    g.AllocateLeftMarg();
    GraphDetails& d = g.Details();
    d.SetTitle(" Volume per year ");
    d.SetTitleOfForm("Input file : run1_average_tempfile.txt");
    d.SetFactor(0.35);
    d.SetLineStep(7);
    d.SetLines(true);
    d.TicksX = 4;
    d.TicksY = 12;
    d.BackgroundColor = Color::FromKnownColor(Color::White);
    d.ForeColor = Color::FromArgb(128, 1, 2, 3);
    return g;
}

void expectSame(const GraphData& a, const GraphData& b)
{
    EXPECT_EQ(a.DataLabels(), b.DataLabels());
    // QString's == treats null and empty as equal, so the null state needs its own check.
    for (qsizetype i = 0; i < a.DataLabels().size(); ++i)
        EXPECT_EQ(a.DataLabels()[i].isNull(), b.DataLabels()[i].isNull()) << i;
    EXPECT_EQ(a.DataItems(), b.DataItems());
    EXPECT_EQ(a.Deviations(), b.Deviations());
    EXPECT_EQ(a.ShowErrorBars(), b.ShowErrorBars());
    EXPECT_EQ(a.ErrBarsIntrvls(), b.ErrBarsIntrvls());
    EXPECT_EQ(a.YrsIntrvls(), b.YrsIntrvls());
    EXPECT_EQ(a.Nbroferrorbar(), b.Nbroferrorbar());
    EXPECT_EQ(a.YearMin(), b.YearMin());
    EXPECT_EQ(a.YearMax(), b.YearMax());
    EXPECT_EQ(a.ErrorBarsYear(), b.ErrorBarsYear());
    EXPECT_EQ(a.StdDeviations(), b.StdDeviations());
    EXPECT_EQ(a.VarName(), b.VarName());
    EXPECT_EQ(a.NumberTypeLine(), b.NumberTypeLine());
    EXPECT_EQ(a.IntegerDigitsCountLine(), b.IntegerDigitsCountLine());
    const GraphDetails& x = a.Details();
    const GraphDetails& y = b.Details();
    EXPECT_EQ(x.Title(), y.Title());
    EXPECT_EQ(x.HasTitleOfForm(), y.HasTitleOfForm());
    EXPECT_EQ(x.TitleOfForm(), y.TitleOfForm());
    EXPECT_EQ(x.Factor(), y.Factor());
    EXPECT_EQ(x.LineStep(), y.LineStep());
    EXPECT_EQ(x.Lines(), y.Lines());
    EXPECT_EQ(x.GraphType, y.GraphType);
    EXPECT_EQ(x.TicksX, y.TicksX);
    EXPECT_EQ(x.TicksY, y.TicksY);
    EXPECT_EQ(x.BackgroundColor, y.BackgroundColor);
    EXPECT_EQ(x.ForeColor, y.ForeColor);
    // Stops before the loop indexes past the shorter list; it leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(x.Items.size(), y.Items.size());
    for (qsizetype i = 0; i < x.Items.size(); ++i) {
        const GraphItemDetails& p = x.Items[i];
        const GraphItemDetails& q = y.Items[i];
        EXPECT_EQ(p.LabelName, q.LabelName) << i;
        EXPECT_EQ(p.Selected, q.Selected) << i;
        EXPECT_EQ(p.AutoScaling, q.AutoScaling) << i;
        // Equal bits also tell 0.0 from -0.0, which == would not.
        EXPECT_EQ(std::bit_cast<quint64>(p.ScaleMin), std::bit_cast<quint64>(q.ScaleMin)) << i;
        EXPECT_EQ(std::bit_cast<quint64>(p.ScaleMax), std::bit_cast<quint64>(q.ScaleMax)) << i;
        EXPECT_EQ(p.TraceColor, q.TraceColor) << i;
        EXPECT_EQ(p.LineStyle, q.LineStyle) << i;
    }
}

} // namespace

TEST(GraphFileRoundTrip, EveryMemberComesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("g.kelvoline");
    const GraphData g = fullDocument();
    GraphFile::SaveGraphData(g, path);
    // Saved by GraphFile but opened through GraphDataFile, so the way from path to document is
    // covered as well as the format.
    const std::unique_ptr<GraphData> back = GraphDataFile::OpenGraphData(path);
    ASSERT_TRUE(back);
    expectSame(g, *back);
    EXPECT_EQ(back->Details().Items[1].TraceColor.ToQColor(), QColor(12, 34, 56));
    // A colour set by name must stay a named one and not turn into its plain ARGB value.
    EXPECT_TRUE(back->Details().Items[3].TraceColor.IsKnownColor());
    EXPECT_EQ(back->Details().Items[3].TraceColor.Name(), QString("Blue"));
    EXPECT_TRUE(back->Details().Items[0].TraceColor.IsKnownColor());
}

TEST(GraphFileRoundTrip, NewDocumentComesBack)
{
    // Untouched defaults, including a form title that was never set, which must not come back as
    // an empty one.
    const GraphData g;
    const std::unique_ptr<GraphData> back = GraphFile::FromBytes(GraphFile::ToBytes(g));
    expectSame(g, *back);
    EXPECT_FALSE(back->Details().HasTitleOfForm());
}
