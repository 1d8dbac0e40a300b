/*
 * Pins down how a graph document behaves in memory: the values a new one starts with, how
 * allocating columns and rows sets up labels, items and the table, and how digit counts follow
 * from the data. Labels are allocated first, because that creates the items, and AllocateLeftMarg
 * then reads both the selection and the table. Its count goes through locale-dependent text, so
 * two tests set the process-wide default locale through a guard. The other tests cover the graph
 * kind taken from a file name, the open and save dialogs, which a script answers, and colour
 * values.
 */
#include "GraphData.h"
#include "GraphDataFile.h"
#include "GraphFile.h"
#include "PrintProperties.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace Kelvo;
using Platform::Color;
using Type = GraphDetails::GraphTypeType;

namespace {
// Changes the default locale for one scope. The member saved is built before the constructor body
// runs, so it captures the old default, and the destructor puts that back even when an ASSERT
// leaves the test early.
struct ScopedLocale {
    QLocale saved;
    explicit ScopedLocale(const QLocale& l) { QLocale::setDefault(l); }
    ~ScopedLocale() { QLocale::setDefault(saved); }
};
} // namespace

TEST(GraphDocument, NewDocumentHasTheDefaults)
{
    const GraphData g;
    EXPECT_EQ(g.NumberTypeLine(), (std::array<int, 6>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(g.IntegerDigitsCountLine(), (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(g.VarName().isEmpty());
    // Empty but not null: the file format writes a null string and an empty one as different
    // records, so the default has to be the right one of the two.
    EXPECT_FALSE(g.VarName().isNull());
    EXPECT_TRUE(g.ErrorBarsYear().isEmpty());
    EXPECT_TRUE(g.StdDeviations().isEmpty());
    EXPECT_FALSE(g.ShowErrorBars());
    EXPECT_EQ(g.ErrBarsIntrvls(), 0);
    EXPECT_EQ(g.YrsIntrvls(), 0);
    EXPECT_EQ(g.YearMin(), 0);
    EXPECT_EQ(g.YearMax(), 0);
    EXPECT_EQ(g.GetDataRowCount(), 0);
    EXPECT_TRUE(g.DataLabels().isEmpty());

    const GraphDetails& d = g.Details();
    EXPECT_EQ(d.Title(), QString(""));
    EXPECT_FALSE(d.HasTitleOfForm());
    // Null means that no title of the form was set. Setting blank text gives an empty string
    // instead, which is not null.
    EXPECT_TRUE(d.TitleOfForm().isNull());
    EXPECT_EQ(d.TicksX, 10);
    EXPECT_EQ(d.TicksY, 10);
    EXPECT_DOUBLE_EQ(d.Factor(), 0.6);
    EXPECT_EQ(d.LineStep(), 4);
    EXPECT_FALSE(d.Lines());
    EXPECT_EQ(d.GraphType, Type::Line);
    EXPECT_TRUE(d.Items.isEmpty());
    // White built from components, not the named White; Black by name.
    EXPECT_EQ(d.BackgroundColor, Color::FromArgb(255, 255, 255, 255));
    EXPECT_NE(d.BackgroundColor, Color::FromKnownColor(Color::White));
    EXPECT_FALSE(d.BackgroundColor.IsNamedColor());
    EXPECT_EQ(d.ForeColor, Color::FromKnownColor(Color::Black));
    EXPECT_TRUE(d.ForeColor.IsKnownColor());
    EXPECT_EQ(d.ForeColor.ToQColor(), QColor(0, 0, 0));

    const GraphItemDetails item;
    EXPECT_EQ(item.LabelName, QString(""));
    EXPECT_FALSE(item.Selected);
    EXPECT_TRUE(item.AutoScaling);
    EXPECT_TRUE(item.IsNullScaleMin());
    EXPECT_TRUE(item.IsNullScaleMax());
    EXPECT_EQ(item.TraceColor.Name(), QString("Black"));
    EXPECT_EQ(item.LineStyle, -1);

    const PrintProperties p;
    EXPECT_EQ(p.Height, 0.0);
    EXPECT_EQ(p.Width, 0.0);
    EXPECT_FALSE(p.Automatic);
    EXPECT_EQ(p.Position, 0);
}

TEST(GraphDocument, NullScaleIsExactlyInfinity)
{
    GraphItemDetails item;
    // Only the sentinel counts as unset. NaN and 1e308, which is huge but still finite, are taken
    // as real bounds.
    item.ScaleMin = std::nan("");
    item.ScaleMax = 1e308;
    EXPECT_FALSE(item.IsNullScaleMin()); // a NaN counts as a value
    EXPECT_FALSE(item.IsNullScaleMax());
    item.ScaleMin = GraphItemDetails::NullScaleMin;
    EXPECT_TRUE(item.IsNullScaleMin());
}

TEST(GraphDocument, AllocateDataLabelsSelectsOnlyTheXColumn)
{
    GraphData g;
    // Creates one item per label along with the labels, so Items can be indexed right afterwards.
    g.AllocateDataLabels(3);
    ASSERT_EQ(g.DataLabels().size(), 3);
    ASSERT_EQ(g.Details().Items.size(), 3);
    for (const QString& l : g.DataLabels())
        EXPECT_TRUE(l.isEmpty());
    EXPECT_TRUE(g.Details().Items[0].Selected);
    EXPECT_FALSE(g.Details().Items[1].Selected);
    EXPECT_FALSE(g.Details().Items[2].Selected);
    EXPECT_EQ(g.Details().Items[1].LineStyle, -1);

    // Rows come first, then columns: with 4 and 3 the last cell is [3][2].
    g.AllocateDataItems(4, 3);
    EXPECT_EQ(g.GetDataRowCount(), 4);
    EXPECT_EQ(g.DataItems().Columns(), 3);
    EXPECT_EQ(g.DataItems()[3][2], 0.0);
}

TEST(GraphDocument, SelectionQueries)
{
    GraphData g;
    g.AllocateDataLabels(4);
    auto& items = g.Details().Items;
    // Columns 0, 2 and 3 are selected, so a position among the selected columns soon parts from
    // the column index: position 1 is column 2.
    items[0].Selected = true;
    items[1].Selected = false;
    items[2].Selected = true;
    items[3].Selected = true;
    items[3].LineStyle = 2;
    const GraphDetails& d = g.Details();
    EXPECT_EQ(d.GetNthSelectedIndex(0), 0);
    // Negative positions give column 0. The answer -1 is kept for positions beyond the last
    // selected column, such as 3 here.
    EXPECT_EQ(d.GetNthSelectedIndex(-1), 0);
    EXPECT_EQ(d.GetNthSelectedIndex(-7), 0);
    EXPECT_EQ(d.GetNthSelectedIndex(1), 2);
    EXPECT_EQ(d.GetNthSelectedIndex(2), 3);
    EXPECT_EQ(d.GetNthSelectedIndex(3), -1);
    EXPECT_EQ(d.GetSelectedItemCount(), 3);
    EXPECT_EQ(d.GetNthGraphItemDetails(2).LineStyle, 2);
    // No selected column has position 3, so a default item comes back. The size check below shows
    // that the lookup did not add it to the list.
    const GraphItemDetails fresh = d.GetNthGraphItemDetails(3);
    EXPECT_FALSE(fresh.Selected);
    EXPECT_EQ(fresh.LineStyle, -1);
    EXPECT_EQ(d.Items.size(), 4);
}

TEST(GraphDocument, TitlesAreTrimmed)
{
    GraphDetails d;
    d.SetTitle("  word  ");
    EXPECT_EQ(d.Title(), QString("word"));
    d.SetTitleOfForm("\t Input file : run1.txt \n");
    EXPECT_TRUE(d.HasTitleOfForm());
    EXPECT_EQ(d.TitleOfForm(), QString("Input file : run1.txt"));
    d.SetTitleOfForm("   ");
    EXPECT_FALSE(d.TitleOfForm().isNull());
    EXPECT_TRUE(d.TitleOfForm().isEmpty());
}

namespace {
// One series (column 1) with the given values in rows 0..n-1.
GraphData seriesOf(std::initializer_list<double> values)
{
    GraphData g;
    g.AllocateDataLabels(2);
    // AllocateDataLabels selects column 0 alone, so the series has to be switched on here before
    // AllocateLeftMarg will count it.
    g.Details().Items[1].Selected = true;
    g.AllocateDataItems(int(values.size()), 2);
    int r = 0;
    for (double v : values)
        g.DataItems()[r++][1] = v;
    return g;
}
} // namespace

TEST(GraphDocument, AllocateLeftMargCountsCharactersBeforeTheFullStop)
{
    // The count works on the value as text, so the decimal sign is pinned to a full stop whatever
    // the machine's locale is.
    ScopedLocale en(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case { std::initializer_list<double> values; int want; };
    // The text is that of the largest value from row 1 on, with 0 as the floor. In the first case
    // 100.5 would give 3, but it sits in row 0; the larger of 12.25 and 3 has two characters
    // before the stop.
    const Case cases[] = {
        {{100.5, 12.25, 3}, 2},    // row 0 is not looked at; the text is 12.25
        {{-1, -2.5, -300}, 1},     // all negative: the text is 0
        {{0, 1234567}, 7},
        {{0, -5, 99.9}, 2},
        {{0, 1e20}, 5},            // "1E+20": no full stop, the whole text
    };
    for (const Case& c : cases) {
        GraphData g = seriesOf(c.values);
        g.AllocateLeftMarg();
        EXPECT_EQ(g.IntegerDigitsCountLine()[1], c.want) << c.want;
        // places 0 and 2..5 keep their values
        EXPECT_EQ(g.IntegerDigitsCountLine()[0], 1);
        EXPECT_EQ(g.IntegerDigitsCountLine()[2], 1);
    }
}

TEST(GraphDocument, AllocateLeftMargWithDecimalCommaCountsTheWholeText)
{
    ScopedLocale fr(QLocale(QLocale::French, QLocale::France));
    // The same values give 2 under the English locale. Without a full stop to cut at, all five
    // characters count.
    GraphData g = seriesOf({100.5, 12.25, 3});
    g.AllocateLeftMarg();
    EXPECT_EQ(g.IntegerDigitsCountLine()[1], 5); // "12,25"
}

TEST(GraphDocument, AllocateLeftMargOnlyTouchesSelectedSeries)
{
    GraphData g;
    g.AllocateDataLabels(4);
    for (auto& item : g.Details().Items)
        item.Selected = true;
    g.AllocateDataItems(2, 4);
    g.DataItems()[1][1] = 55;
    g.DataItems()[1][2] = 4444;
    g.DataItems()[1][3] = 0.5;
    // Place 4 has no column in a document of four columns, so the 9 must survive the call.
    g.IntegerDigitsCountLine()[4] = 9;
    g.AllocateLeftMarg();
    // Places match column indexes: 55 gives 2, 4444 gives 4, and 0.5 gives 1 for the zero before
    // the stop. Place 0 stays at 1 although the X column is selected.
    EXPECT_EQ(g.IntegerDigitsCountLine(), (std::array<int, 6>{1, 2, 4, 1, 9, 1}));
}

TEST(GraphFileName, KindFromExtension)
{
    EXPECT_EQ(GraphFile::GetGraphTypeFromFileName("run.KELVOLINE"), Type::Line);
    EXPECT_EQ(GraphFile::GetGraphTypeFromFileName("/a/b.c/run.kelvoline"), Type::Line);
    EXPECT_EQ(GraphFile::GetGraphTypeFromFileName("run.kelvohist"), Type::Histogram);
    // Without the line extension the answer is Histogram, for a foreign extension as for none at
    // all; Unknown does not come back.
    EXPECT_EQ(GraphFile::GetGraphTypeFromFileName("run.txt"), Type::Histogram);
    EXPECT_EQ(GraphFile::GetGraphTypeFromFileName("run"), Type::Histogram);
    // The extension belongs to the folder here, and only the last part of the path may decide.
    EXPECT_EQ(GraphFile::GetGraphTypeFromFileName("kelvoline.d/run"), Type::Histogram);
}

TEST(GraphFileDialogs, OpenAndSaveAreSetUpAsTheKindAsks)
{
    struct Case { bool open; Type kind; const char* folder; const char* filter; const char* ext; const char* dir; };
    // The two dialogs treat Unknown differently: opening offers both filters with line graphs
    // first, while saving has to settle on one and takes histograms. The folder "#" must come out
    // as no initial directory.
    const Case cases[] = {
        {true, Type::Unknown, "/ws", "Kelvo Line Graphs (*.kelvoline)|*.kelvoline|Kelvo Histograms (*.kelvohist)|*.kelvohist", "kelvoline", "/ws"},
        {true, Type::Unknown, "#", "Kelvo Line Graphs (*.kelvoline)|*.kelvoline|Kelvo Histograms (*.kelvohist)|*.kelvohist", "kelvoline", ""},
        {true, Type::Line, "#", "Kelvo Line Graphs (*.kelvoline)|*.kelvoline", "kelvoline", ""},
        {true, Type::Histogram, "/x", "Kelvo Histograms (*.kelvohist)|*.kelvohist", "kelvohist", "/x"},
        {false, Type::Unknown, "", "Kelvo Histograms (*.kelvohist)|*.kelvohist", "kelvohist", ""},
        {false, Type::Line, "", "Kelvo Line Graphs (*.kelvoline)|*.kelvoline", "kelvoline", ""},
        {false, Type::Histogram, "", "Kelvo Histograms (*.kelvohist)|*.kelvohist", "kelvohist", ""},
    };
    for (const Case& c : cases) {
        const GraphFileDialog d = c.open ? GraphDataFile::CreateOpenFileDialog(c.kind, c.folder)
                                         : GraphDataFile::CreateSaveFileDialog(c.kind);
        EXPECT_EQ(d.request.title, QString(c.open ? "Open Kelvo file..." : "Save Kelvo file..."));
        EXPECT_EQ(d.request.filter, QString(c.filter));
        EXPECT_EQ(d.request.defaultExtension, QString(c.ext));
        EXPECT_EQ(d.request.initialDirectory, QString(c.dir));
        EXPECT_EQ(d.request.filterIndex, 1);
        // The dialog does not insist on an existing file, so a missing one can reach
        // OpenGraphData, which reports it with its own error.
        EXPECT_FALSE(d.CheckFileExists);
        EXPECT_TRUE(d.CheckPathExists);
        EXPECT_TRUE(d.RestoreDirectory);
    }
}

TEST(GraphFileDialogs, ShowGoesThroughTheSeam)
{
    ScriptedDialogs dialogs;
    // Answers are queued before the dialog is shown, and the request it made can be read back
    // afterwards.
    dialogs.saveAnswers.push_back(ScriptedDialogs::Files({"/tmp/g.kelvoline"}));
    GraphFileDialog save = GraphDataFile::CreateSaveFileDialog(Type::Line);
    ASSERT_TRUE(save.ShowDialog(nullptr));
    EXPECT_EQ(save.FileName, QString("/tmp/g.kelvoline"));
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].title, QString("Save Kelvo file..."));

    GraphFileDialog open = GraphDataFile::CreateOpenFileDialog(Type::Unknown, "#");
    EXPECT_FALSE(open.ShowDialog(nullptr)); // no scripted answer: cancelled
    EXPECT_TRUE(open.FileName.isEmpty());
}

TEST(ColorValue, NamedAndComponentColoursStayApart)
{
    const Color named = Color::FromKnownColor(Color::Black);
    const Color built = Color::FromArgb(255, 0, 0, 0);
    // Both are opaque black, yet they differ: equality also looks at how the colour was made,
    // which the file keeps.
    EXPECT_EQ(named.ToArgb(), built.ToArgb());
    EXPECT_NE(named, built);
    EXPECT_EQ(named.Name(), QString("Black"));
    EXPECT_EQ(built.Name(), QString("ff000000"));
    EXPECT_EQ(Color::FromName("white"), Color::FromKnownColor(Color::White));
    EXPECT_EQ(Color::FromKnownColor(Color::White).ToArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(Color::KnownColorName(Color::Transparent), QString("Transparent"));
    EXPECT_EQ(Color::KnownColorName(167), QString("YellowGreen"));
    EXPECT_EQ(Color::KnownColorName(174), QString("MenuHighlight"));
    EXPECT_TRUE(Color().IsEmpty());
    // A number outside the known colours gives the empty colour instead of an error.
    EXPECT_TRUE(Color::FromKnownColor(999).IsEmpty());
    // An unknown name is kept as a named colour, but it has no components, so its ARGB value is 0.
    const Color other = Color::FromName("NoSuchColour");
    EXPECT_TRUE(other.IsNamedColor());
    EXPECT_EQ(other.Name(), QString("NoSuchColour"));
    EXPECT_EQ(other.ToArgb(), 0u);
}
