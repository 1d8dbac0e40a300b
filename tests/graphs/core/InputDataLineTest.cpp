/*
 * Checks how InputDataLine turns table rows into averages, a stratum index and graph documents.
 * Rows enter through AddItem2 for plain year tables or AddItem for stratified ones; an averaging
 * call then replaces them with one row per group, and the graph calls read whatever rows stand at
 * that moment. Stratified lookups go through an index built by Sort_2, in order of appearance, or
 * by Sort, in order of value, with SortFlag telling whether it is current. Adding a row makes the
 * index stale and averaging empties one already built, so the tests that need averaged rows build
 * the index after the average.
 */
#include "GraphData.h"
#include "InputDataLine.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Kelvo;
using Item = InputDataLine::Item;
using Item2 = InputDataLine::Item2;
using Computation = GraphDetails::GraphTypeComputation;
// Marks a slot without a value. The tests compare it with plain equality because the mark is
// stored and handed on unchanged, not computed.
constexpr double NoValue = InputDataLine::NoValue;

namespace {

// Builds a row of a plain year table. Values left out carry the mark and not 0, since 0 would
// count as a measurement in the mean.
Item2 simple(int year, double v1, double v2 = NoValue, double v3 = NoValue)
{
    Item2 r;
    r.year = year;
    r.var1 = v1;
    r.var2 = v2;
    r.var3 = v3;
    return r;
}

// Builds a stratified row. The first five arguments together are the grouping key of
// ComputeStratifiedAverage; var and stddev carry the value and its deviation.
Item strat(const QString& third, const QString& plotId, const QString& plot, int year, const QString& species,
           double var = 0, double stddev = 0)
{
    Item r;
    r.ThirdStratVar = third;
    r.Plot_ID = plotId;
    r.plot = plot;
    r.year = year;
    r.species = species;
    r.var = var;
    r.stddev = stddev;
    return r;
}

// Builds a stratified row without a category: species is empty, var is NotRead, and the values sit
// in var1 and var2. Stratum and plot id are fixed to T and P, so such rows differ by plot and
// year.
Item noCateg(const QString& plot, int year, double v1, double v2 = NoValue)
{
    Item r = strat("T", "P", plot, year, "");
    r.var = InputDataLine::NotRead;
    r.var1 = v1;
    r.var2 = v2;
    return r;
}

// Keeps the order of the rows and any repeated year, so a comparison with its result checks both.
QList<int> years(const QList<Item>& items)
{
    QList<int> out;
    for (const Item& i : items)
        out << i.year;
    return out;
}

} // namespace

// ---------------------------------------------------------------- averages

TEST(SimpleAverage, MeansAndPopulationDeviationsPerYear)
{
    // two merged files: years out of order in the first, a year only the second has
    InputDataLine d;
    // 2005 goes in before 2000, so the expected order below shows that groups follow their first
    // appearance and not the year.
    d.AddItem2(simple(2005, 10, 1));
    d.AddItem2(simple(2000, 2, NoValue));
    d.AddItem2(simple(2000, 4, NoValue));
    d.AddItem2(simple(2005, 20, 3));
    d.AddItem2(simple(2010, 7, NoValue, 5));
    d.ComputeSimpleAverage();

    const auto& rows = d.Item2List();
    // An assert and not an expect, because the loop below indexes three rows and must not run on a
    // shorter list.
    ASSERT_EQ(rows.size(), 3u);
    struct Want {
        int year;
        double var1, dev1, var2, dev2, var3;
    };
    // For 2005, var1 is (10 + 20) / 2 = 15 and its deviation is the root of (100 + 400) / 2 - 225
    // = 25, so 5. The division is by the number of values, not by one less.
    const Want want[] = {
        {2005, 15, 5, 2, 1, NoValue},
        {2000, 3, 1, NoValue, 0, NoValue}, // a slot without any value keeps the mark
        {2010, 7, 0, NoValue, 0, 5},       // one row: its value, deviation 0
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].year);
        EXPECT_EQ(rows[i].year, want[i].year);
        EXPECT_DOUBLE_EQ(rows[i].var1, want[i].var1);
        EXPECT_DOUBLE_EQ(rows[i].stddev1, want[i].dev1);
        EXPECT_DOUBLE_EQ(rows[i].var2, want[i].var2);
        EXPECT_DOUBLE_EQ(rows[i].stddev2, want[i].dev2);
        EXPECT_DOUBLE_EQ(rows[i].var3, want[i].var3);
        // No input row set this slot, so averaging must leave the mark in it.
        EXPECT_EQ(rows[i].var5, NoValue);
    }
}

TEST(SimpleAverage, MissingValuesAreLeftOutNotCountedAsZero)
{
    // The mean is (6 + 2) / 2 = 4 and the deviation is the root of (36 + 4) / 2 - 16 = 4, so 2.
    // Counting the missing row as zero would give a mean of 8 / 3.
    InputDataLine d;
    d.AddItem2(simple(2000, 6));
    d.AddItem2(simple(2000, NoValue));
    d.AddItem2(simple(2000, 2));
    d.ComputeSimpleAverage();
    ASSERT_EQ(d.Item2List().size(), 1u);
    EXPECT_DOUBLE_EQ(d.Item2List()[0].var1, 4);
    EXPECT_DOUBLE_EQ(d.Item2List()[0].stddev1, 2);
}

TEST(SimpleAverage, EqualValuesGiveZeroDeviationNotNaN)
{
    // 0.1 three times: the mean of the squares minus the squared mean rounds below zero
    for (double v : {0.1, 1e8 + 0.3, 123.456}) {
        InputDataLine d;
        for (int i = 0; i < 3; ++i)
            d.AddItem2(simple(1, v));
        d.ComputeSimpleAverage();
        const double dev = d.Item2List()[0].stddev1;
        EXPECT_FALSE(std::isnan(dev)) << v;
        // The bound grows with the value because the rounding error does. Squares near 1e16 are 2
        // apart as doubles, so the deviation of the largest value may come out around 1, while its
        // bound is about 100.
        EXPECT_LT(dev, 1e-6 * std::max(1.0, v)) << v;
    }
}

TEST(StratifiedAverage, OneRowPerStratumCategoryAndYear)
{
    InputDataLine d;
    // the same stratum, category and year from three files
    d.AddItem(strat("A", "1", "p", 2000, "Oak", 1));
    // A Pine row stands between the Oak rows, so grouping has to work for rows of one key that are
    // not neighbours.
    d.AddItem(strat("A", "1", "p", 2000, "Pine", 10));
    d.AddItem(strat("A", "1", "p", 2000, "Oak", 2));
    d.AddItem(strat("A", "1", "p", 2000, "Oak", 6));
    // differing in exactly one of the five parts each
    d.AddItem(strat("B", "1", "p", 2000, "Oak", 100));
    d.AddItem(strat("A", "2", "p", 2000, "Oak", 200));
    d.AddItem(strat("A", "1", "q", 2000, "Oak", 300));
    d.AddItem(strat("A", "1", "p", 2005, "Oak", 400));
    // No index was built here, and averaging must not build one or set the flag by itself.
    ASSERT_FALSE(d.SortFlag());
    d.ComputeStratifiedAverage();
    EXPECT_FALSE(d.SortFlag());

    const auto& rows = d.ItemList();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].species, QString("Oak"));
    EXPECT_DOUBLE_EQ(rows[0].var, 3);
    // The Oak values are 1, 2 and 6: the mean is 3, the mean of the squares is 41 / 3, and 41 / 3
    // - 9 leaves 14 / 3.
    EXPECT_DOUBLE_EQ(rows[0].stddev, std::sqrt(14.0 / 3.0));
    EXPECT_EQ(rows[1].species, QString("Pine"));
    EXPECT_DOUBLE_EQ(rows[1].var, 10);
    EXPECT_DOUBLE_EQ(rows[1].stddev, 0);
    const double singles[] = {100, 200, 300, 400};
    // The Oak and Pine groups take rows 0 and 1, so the four single rows follow from row 2 in the
    // order they were added.
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(rows[size_t(2 + i)].var, singles[i]);
    EXPECT_EQ(rows[5].year, 2005);
    // Rows with a category average var alone; the numbered slots keep the mark.
    EXPECT_EQ(rows[0].var1, NoValue);
}

TEST(StratifiedAverage, LargeTablesGroupInOrderOfFirstAppearanceWithExactSums)
{
    // Enough rows to be shared among threads: the groups keep the order in which they first
    // appear, and each one's sums are taken in the order of its rows (bit for bit the same
    // as one pass).
    InputDataLine d;
    // Seven files of 12000 rows give 84000 rows. A group's stratum g % 13 and plot id g / 13
    // together determine g, and year and species follow from g, so there are exactly 12000 keys.
    const int files = 7, groups = 12000;
    std::vector<double> sum(groups, 0.0), squares(groups, 0.0);
    std::vector<int> order(groups);
    // 7919 shares no factor with 12000, so the products modulo 12000 visit each group once. The
    // largest product is about 95 million and fits an int.
    for (int g = 0; g < groups; ++g)
        order[size_t(g)] = (g * 7919) % groups; // first appearance in a scrambled order
    for (int f = 0; f < files; ++f)
        for (int k = 0; k < groups; ++k) {
            const int g = order[size_t(k)];
            // The fractions have no exact binary form, so adding a group's values in another order
            // could change the last bits of its sum. That makes the exact comparison below
            // sensitive to the order.
            const double v = 0.1 * g + 0.37 * f + 1e-3 * (k % 11);
            sum[size_t(g)] += v;
            squares[size_t(g)] += v * v;
            d.AddItem(strat(QString::number(g % 13), QString::number(g / 13), "p", 2000 + g % 50, g % 2 ? "Oak" : "Fir", v));
        }
    d.ComputeStratifiedAverage();
    const auto& rows = d.ItemList();
    ASSERT_EQ(rows.size(), size_t(groups));
    for (int k = 0; k < groups; ++k) {
        const int g = order[size_t(k)];
        const Item& row = rows[size_t(k)];
        ASSERT_EQ(row.ThirdStratVar, QString::number(g % 13)) << k;
        ASSERT_EQ(row.Plot_ID, QString::number(g / 13)) << k;
        ASSERT_EQ(row.year, 2000 + g % 50) << k;
        const double mean = sum[size_t(g)] / files;
        // Compared exactly and not within a few units in the last place, because the promise is
        // the same bits as a single pass over the rows.
        ASSERT_EQ(row.var, mean) << k;
        const double variance = squares[size_t(g)] / files - mean * mean;
        // Rounding can push the variance slightly below zero; the expected deviation is then 0,
        // not the root of a negative number.
        ASSERT_EQ(row.stddev, variance > 0 ? std::sqrt(variance) : 0.0) << k;
    }
}

TEST(StratifiedAverage, ValuesHoldingTheJoiningCharacterStayApartAndIntact)
{
    // joined as text, both rows would read "a@b@c@@2000"
    InputDataLine d;
    d.AddItem(strat("a@b", "c", "", 2000, "", 1));
    d.AddItem(strat("a", "b@c", "", 2000, "", 3));
    d.AddItem(strat("a@b", "c", "", 2000, "", 5));
    d.ComputeStratifiedAverage();
    const auto& rows = d.ItemList();
    // Merging all three rows would also give a mean of 3, so it is the row count and the intact
    // key parts that show the two strata stayed apart.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ThirdStratVar, QString("a@b"));
    EXPECT_EQ(rows[0].Plot_ID, QString("c"));
    EXPECT_DOUBLE_EQ(rows[0].var, 3);
    EXPECT_EQ(rows[1].ThirdStratVar, QString("a"));
    EXPECT_EQ(rows[1].Plot_ID, QString("b@c"));
    EXPECT_EQ(rows[1].year, 2000);
}

TEST(StratifiedAverage, WithoutCategoryTheVariablesAreAveraged)
{
    InputDataLine d;
    // For 2000, var1 averages 2 and 4 to 3 with deviation 1, while var2 has the single value 8 and
    // so deviation 0. The 2005 row has no value at all, yet it still yields a row.
    d.AddItem(noCateg("p", 2000, 2, NoValue));
    d.AddItem(noCateg("p", 2000, 4, 8));
    d.AddItem(noCateg("p", 2005, NoValue, NoValue));
    d.ComputeStratifiedAverage();
    const auto& rows = d.ItemList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].var1, 3);
    EXPECT_DOUBLE_EQ(rows[0].stddev1, 1);
    EXPECT_DOUBLE_EQ(rows[0].var2, 8);
    EXPECT_DOUBLE_EQ(rows[0].stddev2, 0);
    EXPECT_EQ(rows[0].var3, NoValue);
    EXPECT_EQ(rows[1].var1, NoValue);
}

// ---------------------------------------------------------------- the stratum index

TEST(StratumIndex, FirstLevelsKeepTheirOrderOfFirstAppearance)
{
    // Runs both builds, because even the sorted one leaves the first two levels, stratum and plot
    // id, in the order they were entered.
    for (bool sorted : {false, true}) {
        InputDataLine d;
        d.AddItem(strat("B", "2", "x", 1, "s"));
        d.AddItem(strat("A", "9", "x", 1, "s"));
        d.AddItem(strat("B", "1", "x", 1, "s"));
        sorted ? d.Sort() : d.Sort_2();
        EXPECT_TRUE(d.SortFlag());
        EXPECT_EQ(d.GetThirdStratList(), QStringList({"B", "A"})) << sorted;
        EXPECT_EQ(d.GetPlot_idList("B"), QStringList({"2", "1"})) << sorted;
    }
}

TEST(StratumIndex, SortedPlotsYearsAndCategories)
{
    // The table of a case is every combination of its plots, years and species. Expected lists
    // come in two sets: order of entry for Sort_2 and order of value for Sort.
    struct Case {
        const char* name;
        QStringList plots;
        QList<int> years;
        QStringList species;
        QStringList inOrderPlots;
        QStringList sortedPlots;
        QList<int> sortedYears;
        QStringList sortedSpecies;
    };
    // Shorter text sorts before longer text, which puts 9 before 10 and A2 before A10; texts of
    // equal length then go by collation. The repeated Oak must appear once in the list.
    const Case cases[] = {
        {"numeric-looking and text plots", {"10", "A10", "9", "A2"}, {2000}, {"s"}, {"10", "A10", "9", "A2"},
         {"9", "10", "A2", "A10"}, {2000}, {"s"}},
        {"year 0 first", {"p"}, {2005, 0, 2000}, {"s"}, {"p"}, {"p"}, {0, 2000, 2005}, {"s"}},
        {"negative years after 0", {"p"}, {-5, 0, 3}, {"s"}, {"p"}, {"p"}, {0, -5, 3}, {"s"}},
        {"shorter category first", {"p"}, {1}, {"Pine", "Oak", "Ash", "Oak"}, {"p"}, {"p"}, {1},
         {"Ash", "Oak", "Pine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputDataLine d;
        for (const QString& p : c.plots)
            for (int y : c.years)
                for (const QString& s : c.species)
                    d.AddItem(strat("T", "P", p, y, s));
        d.Sort_2();
        EXPECT_EQ(d.GetPlotList("T", "P"), c.inOrderPlots);
        EXPECT_EQ(d.GetYearList("T", "P", c.plots[0]), c.years);
        // Sorting again over a current index must replace it, so the same table now answers in
        // sorted order.
        d.Sort();
        EXPECT_EQ(d.GetPlotList("T", "P"), c.sortedPlots);
        EXPECT_EQ(d.GetYearList("T", "P", c.plots[0]), c.sortedYears);
        EXPECT_EQ(d.GetSpeciesList("T", "P", c.plots[0]), c.sortedSpecies);
    }
}

TEST(StratumIndex, CategoryValuesAndRowsOfAPlot)
{
    InputDataLine d;
    d.AddItem(strat("T", "P", "p", 2000, "A", 1));
    d.AddItem(strat("T", "P", "p", 2000, "B", 2));
    // The row of the other plot has category C and the value 99, so an index that mixed up plots
    // would show here as a second row for C.
    d.AddItem(strat("T", "P", "q", 2000, "C", 99));
    d.AddItem(strat("T", "P", "p", 2005, "B", 3));
    d.AddItem(strat("T", "P", "p", 2005, "C", 4));
    d.AddItem(strat("T", "P", "p", 2010, "B", 5));
    d.Sort_2();
    // The values are collected over all years of the plot: A occurs only in 2000 and C only in
    // 2005, and both are listed.
    EXPECT_EQ(d.GetSpeciesList("T", "P", "p"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(years(d.GetItemList("T", "P", "p", "B")), QList<int>({2000, 2005, 2010}));
    // a value that only some years have gives rows of those years only
    const auto c = d.GetItemList("T", "P", "p", "C");
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].year, 2005);
    EXPECT_DOUBLE_EQ(c[0].var, 4);
    // An unknown category value gives an empty list, whereas an unknown stratum, plot id or plot
    // throws.
    EXPECT_TRUE(d.GetItemList("T", "P", "p", "Z").isEmpty());
}

TEST(StratumIndex, StaleIndexIsRebuiltSortedAndUnknownValuesThrow)
{
    InputDataLine d;
    d.AddItem(strat("T", "P", "10", 1, "s"));
    d.Sort_2();
    d.AddItem(strat("T", "P", "9", 1, "s"));
    EXPECT_FALSE(d.SortFlag());
    // The lookup itself rebuilds the stale index, and with the sorted build although Sort_2 made
    // the last one: 9 comes before 10 even though it was added later.
    EXPECT_EQ(d.GetPlotList("T", "P"), QStringList({"9", "10"}));
    EXPECT_TRUE(d.SortFlag());
    EXPECT_THROW(d.GetPlot_idList("nope"), std::out_of_range);
    EXPECT_THROW(d.GetPlotList("T", "nope"), std::out_of_range);
    EXPECT_THROW(d.GetYearList("T", "P", "nope"), std::out_of_range);
}

TEST(StratumIndex, AnIndexBuiltBeforeTheAverageServesNoRowsOfTheOldTable)
{
    // the index refers to rows by place; the average makes the table shorter
    InputDataLine d;
    for (int i = 0; i < 50; ++i)
        d.AddItem(strat("T", "P", "p", 2000 + i % 5, "Oak", i));
    d.Sort_2();
    d.ComputeStratifiedAverage();
    ASSERT_EQ(d.ItemList().size(), 5u);
    EXPECT_TRUE(d.SortFlag());
    // After an average the index is empty but still flagged as current, so lookups throw and do
    // not rebuild. The caller has to build it again.
    EXPECT_THROW(d.GetItemList("T", "P", "p", "Oak"), std::out_of_range);
    EXPECT_TRUE(d.GetThirdStratList().isEmpty());
    // the next build indexes the averaged rows
    d.Sort_2();
    const auto rows = d.GetItemList("T", "P", "p", "Oak");
    ASSERT_EQ(rows.size(), 5);
    // The year 2000 gets the values 0, 5, 10 and so on up to 45, whose mean is 22.5.
    EXPECT_DOUBLE_EQ(rows[0].var, 22.5);
}

TEST(StratumIndex, EmptyTable)
{
    ScriptedDialogs dialogs;
    InputDataLine d;
    // An empty table is no error for the build in order of entry: the flag is set, no message
    // appears, and the graph call answers with a null pointer.
    d.Sort_2();
    EXPECT_TRUE(d.SortFlag());
    EXPECT_TRUE(d.GetThirdStratList().isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(d.GetGraphData("T", "P", {"p"}, {"s"}, Computation::Default), nullptr);

    // the sorted build has nothing to start from: it says so and leaves the flag
    InputDataLine e;
    e.Sort();
    EXPECT_FALSE(e.SortFlag());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QString());
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
}

TEST(Comparers, AreStrictWeakOrderings)
{
    // Covers null against empty, digits against letters, upper against lower case, accents and
    // control characters, which are the places where a text order tends to break its own rules.
    const QStringList values = {QString(), "", "9", "10", "A2", "A10", "a", "A", "b", "B", "é", "e", "Oak", "Ash", "ab",
                                // texts that the collation may call equal
                                QString("x") + QChar(1), QString("x") + QChar(2), QString("y") + QChar(0x200B)};
    for (const QString& a : values)
        for (const QString& b : values) {
            const int ab = InputDataLine::CompareStratText(a, b);
            const int ba = InputDataLine::CompareStratText(b, a);
            EXPECT_EQ(ab, -ba) << a.toStdString() << " / " << b.toStdString();
            // Only identical texts may compare as 0, otherwise two different strata would share
            // one place in the index. QString's own equality treats null and empty as the same,
            // hence the separate check of isNull.
            EXPECT_EQ(ab == 0, a.isNull() == b.isNull() && a == b) << a.toStdString() << " / " << b.toStdString();
        }
    EXPECT_LT(InputDataLine::CompareStratText(QString(), ""), 0);
    EXPECT_LT(InputDataLine::CompareStratText("9", "10"), 0);
    EXPECT_LT(InputDataLine::CompareStratText("A2", "A10"), 0);

    const InputDataLine::YearComparer years;
    struct YearCase {
        int a, b, want;
    };
    // Year 0 comes before any other year, negative ones included, and the rest ascend. The results
    // are exactly -1, 0 or 1.
    const YearCase cases[] = {{0, -5, -1}, {-5, 0, 1}, {0, 0, 0}, {2000, 2000, 0}, {-5, 3, -1}, {2005, 2000, 1}};
    for (const YearCase& c : cases) {
        Item a, b;
        a.year = c.a;
        b.year = c.b;
        EXPECT_EQ(years.Compare(a, b), c.want) << c.a << " " << c.b;
        // The call operator must be true just where Compare is negative; answering true for equal
        // years would break a sort.
        EXPECT_EQ(years(a, b), c.want < 0);
    }
    // The two rows share stratum, plot id and year, so a positive result can only come from A10
    // against A2 or from Oak against Ash.
    Item x = strat("", "", "A10", 0, "Oak"), y = strat("", "", "A2", 0, "Ash");
    EXPECT_GT(InputDataLine::FirstStratComparer().Compare(x, y), 0);
    EXPECT_GT(InputDataLine::SpeciesComparer().Compare(x, y), 0);
}

// ---------------------------------------------------------------- graph documents

TEST(SimpleGraphData, OneTableRowPerYearOfTheSpan)
{
    InputDataLine d;
    d.SetTimeVariable("Year");
    d.SetVarNameList({"BA", "VOL"});
    d.SetGraphicTitleChosenByUser("  Basal area  ");
    Item2 a = simple(2000, 1.5, 10), b = simple(2005, 2.5, 20), c = simple(2010, 3.5, 30);
    a.stddev1 = 0.1;
    b.stddev2 = 0.2;
    c.stddev1 = 0.3;
    d.AddItem2(a);
    d.AddItem2(b);
    d.AddItem2(c);
    const auto g = d.GetSimpleGraphData(Computation::Default);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->DataLabels(), QStringList({"Year", "BA", "VOL"}));
    // One entry for the X axis and one for each of the two variables, in the same order as the
    // labels.
    ASSERT_EQ(g->Details().Items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(g->Details().Items[i].Selected);
        EXPECT_EQ(g->Details().Items[i].LabelName, g->DataLabels()[i]);
    }
    EXPECT_EQ(g->Details().Title(), QString("Basal area"));
    EXPECT_EQ(g->YearMin(), 2000);
    EXPECT_EQ(g->YearMax(), 2010);
    EXPECT_EQ(g->YrsIntrvls(), 5);
    const DoubleTable& t = g->DataItems();
    // The table has a row for each year from 2000 to 2010, so 2010 - 2000 + 1 = 11, though just
    // three of those years hold data.
    ASSERT_EQ(t.Rows(), 11);
    ASSERT_EQ(t.Columns(), 3);
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(t(r, 0), 2000 + r);
        // Data falls on rows 0, 5 and 10; the years between are filled with 0. Row 10 gives 1.5 +
        // 2 = 3.5 and 10 * 3 = 30.
        const bool data = r % 5 == 0;
        EXPECT_EQ(t(r, 1), data ? 1.5 + r / 5 : 0) << r;
        EXPECT_EQ(t(r, 2), data ? 10.0 * (1 + r / 5) : 0) << r;
    }
    const DoubleTable& dev = g->Deviations();
    ASSERT_EQ(dev.Rows(), 11);
    // The deviation table has no X column, so the series in data column n has its deviations in
    // column n - 1.
    ASSERT_EQ(dev.Columns(), 2);
    EXPECT_EQ(dev(0, 0), 0.1);
    EXPECT_EQ(dev(5, 1), 0.2);
    EXPECT_EQ(dev(10, 0), 0.3);
    EXPECT_EQ(dev(3, 0), 0);
    // the number formats keep their defaults
    EXPECT_EQ(g->NumberTypeLine(), (std::array<int, 6>{0, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(g->ShowErrorBars());
}

TEST(SimpleGraphData, EdgeCases)
{
    {
        // two rows of one year: the later values stand, and the year step is 0
        InputDataLine d;
        d.SetVarNameList({"BA"});
        d.AddItem2(simple(2000, 1));
        d.AddItem2(simple(2000, 2));
        d.AddItem2(simple(2001, 3));
        const auto g = d.GetSimpleGraphData(Computation::Average);
        EXPECT_EQ(g->YrsIntrvls(), 0);
        EXPECT_EQ(g->DataItems()(0, 1), 2);
    }
    struct Failing {
        const char* name;
        QStringList names;
        std::vector<Item2> rows;
    };
    // These inputs must throw instead of giving an empty or partial document. In the last one the
    // span is 4000000000 years, which does not fit a 32-bit int.
    const Failing failing[] = {
        {"no row", {"BA"}, {}},
        {"one row", {"BA"}, {simple(2000, 1)}},
        {"first row holds fewer values than names", {"BA", "VOL"}, {simple(2000, 1), simple(2001, 1, 2)}},
        {"first row holds none", {"BA"}, {simple(2000, NoValue), simple(2001, 1)}},
        {"years span too far", {"BA"}, {simple(-2000000000, 1), simple(2000000000, 1)}},
    };
    for (const Failing& f : failing) {
        InputDataLine d;
        d.SetVarNameList(f.names);
        for (const Item2& r : f.rows)
            d.AddItem2(r);
        EXPECT_THROW(d.GetSimpleGraphData(Computation::Default), std::runtime_error) << f.name;
    }
}

TEST(StratifiedGraphData, CategoryValuesBecomeColumns)
{
    InputDataLine d;
    d.SetTimeVariable("Year");
    d.SetVarName("BA");
    d.SetGraphicTitleChosenByUser("G");
    // This row of another plot and the Fir row of 2004 lie outside the selection; either would
    // widen the year span if it were let in.
    d.AddItem(strat("T", "P", "other", 1990, "Oak", 5));
    d.AddItem(strat("T", "P", "p", 2000, "Oak", 1, 0.1));
    d.AddItem(strat("T", "P", "p", 2000, "Ash", 2, 0.2));
    d.AddItem(strat("T", "P", "p", 2000, "Elm", 3, 0.3));
    d.AddItem(strat("T", "P", "p", 2003, "Ash", 4, 0.4));
    d.AddItem(strat("T", "P", "p", 2004, "Fir", 9, 0.9));
    d.Sort_2();
    // The columns follow the order of the requested values, not the order in which the table holds
    // them.
    const auto g = d.GetGraphData("T", "P", {"p"}, {"Ash", "Oak", "Elm"}, Computation::Default);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->DataLabels(), QStringList({"Year", "Ash", "Oak", "Elm"}));
    EXPECT_EQ(g->VarName(), QString("BA"));
    EXPECT_EQ(g->Details().Title(), QString("G"));
    // the span of the chosen plot's rows of the chosen values only
    EXPECT_EQ(g->YearMin(), 2000);
    EXPECT_EQ(g->YearMax(), 2003);
    // Several chosen rows share the year 2000, and as with the plain table the year step is then
    // 0.
    EXPECT_EQ(g->YrsIntrvls(), 0);
    const DoubleTable& t = g->DataItems();
    ASSERT_EQ(t.Rows(), 4);
    // Ash has rows in 2000 and 2003, Oak and Elm in 2000 only, so the remaining cells are filled
    // with 0.
    const double want[4][4] = {{2000, 2, 1, 3}, {2001, 0, 0, 0}, {2002, 0, 0, 0}, {2003, 4, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t(r, c), want[r][c]) << r << "," << c;
    EXPECT_EQ(g->Deviations().Columns(), 3);
    EXPECT_EQ(g->Deviations()(0, 0), 0.2);
    EXPECT_EQ(g->Deviations()(3, 0), 0.4);
    EXPECT_EQ(g->Deviations()(0, 2), 0.3);
}

TEST(StratifiedGraphData, WithoutCategoryForOneFileAndForAnAverage)
{
    for (Computation computation : {Computation::Default, Computation::Average}) {
        SCOPED_TRACE(int(computation));
        InputDataLine d;
        d.SetTimeVariable("Year");
        d.SetVarNameList({"BA", "VOL"});
        d.AddItem(noCateg("p", 2000, 1, 10));
        // Belongs to a plot that is not asked for; if it leaked in, YearMin would be 1990.
        d.AddItem(noCateg("q", 1990, 7, 70));
        d.AddItem(noCateg("p", 2010, 3, 30));
        if (computation == Computation::Average) {
            // The second row for 2000 makes the averages 2 and 20 with deviations 1 and 10.
            // Without averaging, the deviations stay 0.
            d.AddItem(noCateg("p", 2000, 3, 30));
            d.ComputeStratifiedAverage();
        }
        // Has to follow the average, which would empty an index built earlier.
        d.Sort_2();
        const auto g = d.GetStratNoCategGraphData("T", "P", {"p"}, computation);
        EXPECT_EQ(g->DataLabels(), QStringList({"Year", "BA", "VOL"}));
        EXPECT_EQ(g->YearMin(), 2000);
        EXPECT_EQ(g->YrsIntrvls(), 10);
        const DoubleTable& t = g->DataItems();
        ASSERT_EQ(t.Rows(), 11);
        const bool avg = computation == Computation::Average;
        EXPECT_EQ(t(0, 1), avg ? 2 : 1);
        EXPECT_EQ(t(0, 2), avg ? 20 : 10);
        EXPECT_EQ(t(10, 1), 3);
        EXPECT_EQ(t(5, 1), 0);
        EXPECT_EQ(g->Deviations()(0, 0), avg ? 1 : 0);
        EXPECT_EQ(g->Deviations()(0, 1), avg ? 10 : 0);
    }
}
