/*
 * These tests parse small histogram texts held in memory, wrap the resulting data in a display
 * document and check it at two levels. The document itself carries labels, colours and settings
 * for the whole window, while GetHistogramDetails splits it into a grid of cells, one per category
 * value and time. Time and category choices, and averaging, are applied to the data before the
 * document is built from it. Drawing settings are changed on the document before the grid is
 * requested, so that the cells can pick them up.
 */
#include "DataUtilities.h"
#include "HistogramDisplayData.h"
#include "LanguageHelper.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace Kelvo;
using Histogram::DataUtilities;
using Histogram::HistogramData;
using Position = HistogramDisplayData::GridPosition;
using Computation = GraphDetails::GraphTypeComputation;

namespace {

HistogramData parse(const char* text) { return DataUtilities::ParseDataHist(QByteArray(text), "mem.txt"); }

// A has rows at times 1 to 3, C only at 2 and B only at 9, so choosing times 1 to 3 leaves B
// without data and C with a single cell.
const char* const threeSpecies = "Year Plot$ Species& 0@10 10@20 Histogram=DBH Units=Trees/ha\n"
                                 "1 P1 A 1 2\n"
                                 "2 P1 A 3 4\n"
                                 "3 P1 A 5 6\n"
                                 "9 P1 B 7 8\n"
                                 "2 P1 C 9 10\n";

struct LanguageScope {
    // The initialiser runs before the constructor body, so this holds the language in force before
    // the switch. The destructor puts it back even when a failed ASSERT leaves the test early.
    QString saved = Helper::LanguageHelper::Language();
    explicit LanguageScope(const QString& l) { Helper::LanguageHelper::setLanguage(l); }
    ~LanguageScope() { Helper::LanguageHelper::setLanguage(saved); }
};

} // namespace

TEST(HistogramDisplayData, TheWindowDocumentHasOneColumnPerChosenCategoryValue)
{
    HistogramData data = parse(threeSpecies);
    // Chosen as C, A but expected as A, C: the order of the choice does not carry over to the
    // labels. Entry 0 is the class column, which makes three items for two species.
    data.SetSelectedCategoryValues({"Species", {"C", "A"}});
    HistogramDisplayData doc(data);
    EXPECT_EQ(doc.Details().TitleOfForm(), "Species Histogram");
    EXPECT_EQ(doc.Details().Title(), "Species Histogram");
    EXPECT_EQ(doc.DataLabels(), (QStringList{"DBH", "A", "C"}));
    ASSERT_EQ(doc.Details().Items.size(), 3);
    EXPECT_EQ(doc.Details().GetSelectedItemCount(), 3);
    EXPECT_EQ(doc.Details().Items[2].LabelName, "C");
    EXPECT_NE(doc.GetColorForCategoryValue("A").ToArgb(), doc.GetColorForCategoryValue("C").ToArgb());
    EXPECT_TRUE(doc.GetColorForCategoryValue("B").IsEmpty());
    EXPECT_EQ(doc.YUnits(), "Trees/ha");

    LanguageScope french(Helper::LanguageHelper::FrancaisName());
    EXPECT_EQ(HistogramDisplayData(data).Details().TitleOfForm(), "Histogramme Species");
}

TEST(HistogramDisplayData, CellsArePackedPerCategoryOverTheTimesWithData)
{
    HistogramData data = parse(threeSpecies);
    data.SetSelectedTimeValues({1, 2, 3});
    HistogramDisplayData doc(data);
    // Index 0 is the class column, so A, B and C are items 1, 2 and 3. In C's own cell the same
    // colour must turn up at item 1.
    doc.Details().Items[3].TraceColor = Platform::Color::FromArgb(1, 2, 3);
    doc.Details().SetFactor(0.25);
    doc.Details().SetLines(true);
    doc.Details().SetLineStep(7);

    const HistogramDisplayData::Grid grid = doc.GetHistogramDetails();
    // B has no data at the chosen times: C takes its column; C's only cell is at row 0.
    std::vector<std::pair<Position, QString>> got;
    for (const auto& [p, cell] : grid)
        got.emplace_back(p, cell->Details().Title());
    // Positions are column, then row. Rows are packed separately in each column, so year 2 is row
    // 1 for A but row 0 for C.
    const std::vector<std::pair<Position, QString>> expected = {
        {{0, 0}, "Species : A - Plot : P1 - Year 1"},
        {{0, 1}, "Species : A - Plot : P1 - Year 2"},
        {{0, 2}, "Species : A - Plot : P1 - Year 3"},
        {{1, 0}, "Species : C - Plot : P1 - Year 2"},
    };
    EXPECT_EQ(got, expected);

    const HistogramDisplayData& c = *grid.at({1, 0});
    EXPECT_EQ(c.DataLabels(), (QStringList{"DBH", "C"}));
    EXPECT_EQ(c.Details().GetNthSelectedIndex(1), 1);
    EXPECT_EQ(c.Details().Items[1].TraceColor.ToArgb(), Platform::Color::FromArgb(1, 2, 3).ToArgb());
    EXPECT_DOUBLE_EQ(c.Details().Factor(), 0.25);
    EXPECT_TRUE(c.Details().Lines());
    EXPECT_EQ(c.Details().LineStep(), 7);
    EXPECT_EQ(c.VarName(), "Trees/ha");
    ASSERT_EQ(c.GetDataRowCount(), 2);
    // Column 0 holds the lower class limit and column 1 the value, so the two tens in the second
    // row are different things: the limit of 10@20 and C's count there.
    EXPECT_DOUBLE_EQ(c.DataItems()(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(c.DataItems()(0, 1), 9.0);
    EXPECT_DOUBLE_EQ(c.DataItems()(1, 0), 10.0);
    EXPECT_DOUBLE_EQ(c.DataItems()(1, 1), 10.0);
    // The window's data set is not narrowed by its cells.
    EXPECT_EQ(doc.Data().SelectedItems().size(), 4u);
}

TEST(HistogramDisplayData, TitlesWithoutStrataAndEmptyChoices)
{
    HistogramData data = parse("Year Species& 0@10 Histogram=DBH Units=u\n2.5 A 1\n");
    HistogramDisplayData doc(data);
    const auto grid = doc.GetHistogramDetails();
    ASSERT_EQ(grid.size(), 1u);
    // Without a strata column the title keeps both separators around an empty part.
    EXPECT_EQ(grid.begin()->second->Details().Title(), "Species : A -  - Year 2.5");

    // An empty choice selects nothing; it does not mean all times.
    data.SetSelectedTimeValues({});
    EXPECT_TRUE(HistogramDisplayData(data).GetHistogramDetails().empty());
    // The time is chosen again so that only the empty category choice can empty the next grid.
    data.SetSelectedTimeValues({2.5f});
    data.SetSelectedCategoryValues({"Species", {}});
    EXPECT_TRUE(HistogramDisplayData(data).GetHistogramDetails().empty());
}

TEST(HistogramDisplayData, SummedRowsAreMatchedByClassAndCombineTheirDeviations)
{
    // P1 lacks the class 10@20 in one file; P2 has every class. Two files each, averaged.
    HistogramData data = parse("Year Plot$ Species& 0@10 10@20 20@30 Histogram=DBH Units=u\n"
                               "1 P1 A 2 *** 6\n"
                               "1 P1 A 4 *** 10\n"
                               "1 P2 A 1 3 0\n"
                               "1 P2 A 3 5 0\n");
    // Averaging turns P1 into 3 +- 1 and 8 +- 2, and P2 into 2 +- 1, 4 +- 1 and 0 +- 0.
    data.ComputeAverage();
    HistogramDisplayData doc(data);
    doc.isAverage = true;
    const auto grid = doc.GetHistogramDetails();
    ASSERT_EQ(grid.size(), 1u);
    const HistogramDisplayData& cell = *grid.begin()->second;
    EXPECT_TRUE(cell.SumsSeveralItems());
    EXPECT_EQ(cell.Details().Title(), "Species : A - Plot : P1, P2 - Year 1");
    ASSERT_EQ(cell.GetDataRowCount(), 3);
    // Matching by position instead of by class would add P1's 8 to P2's 4 in the middle row.
    const double sums[] = {3.0 + 2.0, 4.0, 8.0};
    // Deviations combine as the root of the summed squares: the last class gives sqrt(4 + 0) = 2.
    const double deviations[] = {std::sqrt(1.0 + 1.0), 1.0, 2.0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(cell.DataItems()(i, 1), sums[i]);
        EXPECT_DOUBLE_EQ(cell.Deviations()(i, 0), deviations[i]);
    }

    // The same cell of a one-file window carries no deviations.
    doc.isAverage = false;
    // The flag takes effect when the grid is requested, so the same document serves for both
    // cases.
    const auto single = doc.GetHistogramDetails();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(single.begin()->second->Deviations()(i, 0), 0.0);
    EXPECT_FALSE(HistogramDisplayData(parse("Year Species& 0@10 Histogram=DBH Units=u\n1 A 1\n"))
                     .GetHistogramDetails()
                     .begin()
                     ->second->SumsSeveralItems());
}
