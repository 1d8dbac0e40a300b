/*
 * Collects input rows in two tables, one stratified and one plain, averages either by group, and
 * turns either into a GraphData document. Stratified rows are reached through a nested index of
 * third stratum, plot ID, plot and year, whose leaves hold positions in itemList rather than
 * copies, so a changed row list needs a new index. Adding a stratified row clears sortFlag, and
 * the lookups rebuild the index through Sort when the flag is down. The usual order is to add
 * rows, average them if wanted, then ask for lists or a graph; the plain rows need no index.
 */
#include "InputDataLine.h"

#include "AppGlobals.h"
#include "GraphData.h"
#include "StratumAverage.h"
#include "Workers.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <exception>
#include <system_error>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Kelvo {
namespace {

using LineRows::SimpleDevs;
using LineRows::SimpleVars;

// The user's collation, made again when the default locale changes.
const QCollator& collator()
{
    // The empty name forces the collator to be made on the first call; later calls rebuild it only
    // when the locale's name differs. The two statics have no lock of their own, so comparisons
    // must not run on several threads at once.
    static QString name;
    static QCollator instance;
    const QLocale locale;
    if (name != locale.bcp47Name() || name.isEmpty()) {
        name = locale.bcp47Name();
        instance = QCollator(locale);
    }
    return instance;
}

// Reduces a comparison result of whatever size to -1, 0 or 1, so callers can rely on those three
// values.
int sign(int v) { return (v > 0) - (v < 0); }


// Years span one table row each; a span beyond this is not a time series we can draw.
constexpr qint64 MaxYearSpan = 1000000;

// Both end years count, so 2001 to 2005 gives 5 rows. The sum is done in 64 bits because the span
// of two extreme int years overflows an int; after the limit check the result fits one again.
int yearRows(int yearMin, int yearMax)
{
    const qint64 rows = qint64(yearMax) - qint64(yearMin) + 1;
    if (rows > MaxYearSpan)
        throw std::runtime_error(QStringLiteral("The years %1 to %2 span too many rows for a graph.")
                                     .arg(yearMin)
                                     .arg(yearMax)
                                     .toStdString());
    return int(rows);
}

const char* tooFewRows = "The graph needs at least two rows of data.";
const char* tooFewVariables = "The data hold values for fewer variables than were chosen.";

// Series count: the last slot of the row that holds a value.
template <typename Row> int seriesCount(const Row& row)
{
    // Scanning from the top means gaps below still count: values in slots 1, 2 and 4 give 4, not
    // 3. A row without values gives 0, which the callers refuse.
    for (int slot = InputDataLine::SlotCount; slot >= 1; --slot)
        if (InputDataLine::HasValue(row.Var(slot)))
            return slot;
    return 0;
}

// The column count includes the time column, so 4 columns take at most three names; one more
// throws before anything is written past the end. Named columns are also marked as selected, and
// columns beyond the names keep their default settings.
void setLabels(GraphData& graph, int columns, const QString& time, const QStringList& names)
{
    graph.AllocateDataLabels(columns);
    graph.DataLabels()[0] = time;
    graph.Details().Items[0].LabelName = time;
    for (int i = 1; i <= names.size(); ++i) {
        if (i >= columns)
            throw std::runtime_error(tooFewVariables);
        graph.DataLabels()[i] = names[i - 1];
        graph.Details().Items[i].LabelName = names[i - 1];
        graph.Details().Items[i].Selected = true;
    }
}

// Row r stands for the year yearMin + r, whether or not the data have that year. The code that
// stores values finds its row by subtracting yearMin, so the two must agree.
void fillYears(GraphData& graph, int rows, int columns, int yearMin)
{
    graph.AllocateDataItems(rows, columns);
    for (int r = 0; r < rows; ++r)
        graph.DataItems()(r, 0) = double(yearMin + r);
}

// One table row per year of the span, one column per chosen variable, with the deviations
// beside it; the year step is taken from the first two rows.
template <typename Row>
std::unique_ptr<GraphData> seriesGraph(const std::vector<Row>& rows, int n, const QString& time,
                                       const QStringList& names)
{
    // front() here and rows[1] below need at least two rows, which both callers check first. The
    // rows need not be in year order, so the span is found by looking through them all.
    int yearMin = rows.front().year, yearMax = rows.front().year;
    for (const Row& r : rows) {
        yearMin = std::min(yearMin, r.year);
        yearMax = std::max(yearMax, r.year);
    }
    const int tableRows = yearRows(yearMin, yearMax);
    auto graph = std::make_unique<GraphData>();
    setLabels(*graph, n + 1, time, names);
    fillYears(*graph, tableRows, n + 1, yearMin);
    DoubleTable deviations(tableRows, int(names.size()));
    for (const Row& r : rows) {
        const int row = r.year - yearMin;
        for (int j = 1; j <= n; ++j) {
            // Values are assigned, not summed: when two rows share a year, the later one in the
            // list replaces the earlier. Averaging beforehand leaves one plain row per year.
            graph->DataItems()(row, j) = r.Var(j);
            // The deviation table has no year column, so series j goes to column j - 1. It is as
            // wide as the list of names, which may be shorter than n: with 4 series and 3 names,
            // the fourth series is stored in the data table but its deviation is dropped.
            if (j - 1 < deviations.Columns())
                deviations(row, j - 1) = r.StdDev(j);
        }
    }
    graph->SetDeviations(std::move(deviations));
    graph->SetYearMin(yearMin);
    graph->SetYearMax(yearMax);
    // List order matters here, not the sorted span: first rows of 2001 and 2003 give a step of 2,
    // whatever years follow.
    graph->SetYrsIntrvls(rows[1].year - rows[0].year);
    return graph;
}

} // namespace

// Orders null before any other text, then shorter before longer, then by collation. Comparing
// lengths first puts "9" before "10", so whole numbers without leading zeros sort by value.
int InputDataLine::CompareStratText(const QString& a, const QString& b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    if (const int c = sign(collator().compare(a, b)))
        return c;
    // Collation can call two different texts equal. This last comparison by code unit separates
    // them, so two non-null texts compare as 0 only when they are identical.
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

int InputDataLine::FirstStratComparer::Compare(const Item& a, const Item& b) const
{
    return CompareStratText(a.plot, b.plot);
}

int InputDataLine::SpeciesComparer::Compare(const Item& a, const Item& b) const
{
    return CompareStratText(a.species, b.species);
}

int InputDataLine::YearComparer::Compare(const Item& a, const Item& b) const
{
    // year 0 first, then ascending
    const bool za = a.year == 0, zb = b.year == 0;
    // Only one of the two is 0 here, and it goes first even before negative years: 3, 0, -5 sorts
    // to 0, -5, 3.
    if (za != zb)
        return za ? -1 : 1;
    return (a.year > b.year) - (a.year < b.year);
}

InputDataLine::InputDataLine() = default;
InputDataLine::~InputDataLine() = default;

void InputDataLine::AddItem(const Item& item)
{
    itemList.push_back(item);
    // The index does not know the new row yet, so the next lookup must rebuild it.
    sortFlag = false;
}

void InputDataLine::AddItem(Item&& item)
{
    itemList.push_back(std::move(item));
    sortFlag = false;
}

// Plain rows are not part of the stratum index, so the flag stays untouched.
void InputDataLine::AddItem2(const Item2& item) { item2List.push_back(item); }

// The row count must not be negative, since the cast to size_t would turn it into a huge request.
// Only the chosen table is given room.
void InputDataLine::Reserve(qsizetype rows, bool stratified)
{
    if (stratified)
        itemList.reserve(size_t(rows));
    else
        item2List.reserve(size_t(rows));
}

void InputDataLine::ReleaseRows()
{
    // Swapping with an empty temporary gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<Item>().swap(itemList);
    std::vector<Item2>().swap(item2List);
}

// ---------------------------------------------------------------- averages

void InputDataLine::ComputeSimpleAverage()
{
    struct Group {
        int year;
        Moments moments[SlotCount];
    };
    // byYear holds positions in this vector, not pointers, because the vector moves its elements
    // as it grows. Groups stand in order of first appearance: rows for 2003, 2001, 2003 give the
    // groups 2003 and 2001.
    std::vector<Group> groups;
    QHash<int, int> byYear;
    for (const Item2& row : item2List) {
        auto it = byYear.constFind(row.year);
        int g;
        if (it == byYear.constEnd()) {
            g = int(groups.size());
            byYear.insert(row.year, g);
            groups.push_back(Group{row.year, {}});
        } else {
            g = it.value();
        }
        for (int s = 0; s < SlotCount; ++s)
            groups[size_t(g)].moments[s].add(row.*SimpleVars[s]);
    }
    std::vector<Item2> averaged;
    averaged.reserve(groups.size());
    // The averaged rows replace the originals in the same form, the mean in each value slot and
    // the deviation beside it, so the graph code reads both kinds alike. The year order stays that
    // of first appearance, which seriesGraph uses for its step.
    for (const Group& g : groups) {
        Item2 row;
        row.year = g.year;
        for (int s = 0; s < SlotCount; ++s) {
            row.*SimpleVars[s] = g.moments[s].mean();
            row.*SimpleDevs[s] = g.moments[s].deviation();
        }
        averaged.push_back(row);
    }
    item2List = std::move(averaged);
}

namespace {

// From this many rows the work is shared by threads.
constexpr size_t ParallelRows = 50000;

} // namespace

void InputDataLine::ComputeStratifiedAverage()
{
    const size_t rows = itemList.size();
    // Consecutive runs of the table, one per worker; a text's UTF-16 code units are its key.
    const int workers = Workers::For(rows, ParallelRows);
    StratumAverage average(workers);
    std::vector<StratumAverage::Part*> parts;
    std::vector<size_t> starts;
    // The parts are created here, before the workers start, so no worker changes the list of
    // parts. Each start is a rounded-down share: 100000 rows for 3 workers start at 0, 33333 and
    // 66666. The closing entry added below lets the last worker find its end like the others.
    for (int w = 0; w < workers; ++w) {
        parts.push_back(&average.NewPart());
        starts.push_back(rows * size_t(w) / size_t(workers));
    }
    starts.push_back(rows);
    // Each worker writes only to its own part and just reads itemList, so the rows need no lock.
    // Compute combines the parts afterwards and so depends on all workers having finished.
    Workers::Parallel(workers, [&](int w) {
        for (size_t r = starts[size_t(w)]; r < starts[size_t(w) + 1]; ++r)
            parts[size_t(w)]->Add(StratumRow(itemList[r]));
    });
    std::vector<Item> averaged;
    const std::vector<StratumAverage::Result> groups = average.Compute();
    averaged.reserve(groups.size());
    for (const StratumAverage::Result& g : groups) {
        // The index in a result counts from the start of its part, so the part's start must be
        // added: index 5 in a part starting at 33333 is row 33338. The row there supplies the
        // texts and the year, which is why the old list must stay in place until this loop ends.
        const Item& first = itemList[starts[g.part] + g.index];
        Item row;
        row.ThirdStratVar = first.ThirdStratVar;
        row.Plot_ID = first.Plot_ID;
        row.plot = first.plot;
        row.species = first.species;
        row.year = first.year;
        g.FillIn(row);
        averaged.push_back(std::move(row));
    }
    // The old rows go on a thread of their own: freeing a million rows takes longer than the average.
    std::vector<Item> old = std::exchange(itemList, std::move(averaged));
    // Smaller tables are freed when the function returns, where starting a thread would not pay.
    // The thread owns the moved rows and touches nothing of this object, so it may outlive it.
    if (old.size() >= ParallelRows) {
        try {
            std::thread([rows = std::move(old)]() mutable { std::vector<Item>().swap(rows); }).detach();
        } catch (const std::system_error&) {
            // no thread to be had: the rows are freed here
        }
    }
    // The index holds places in the old rows; the flag stays as it was, so the next build
    // (or a lookup that finds nothing) decides.
    thirdStratList.clear();
    thirdNodes.clear();
}

// ---------------------------------------------------------------- the stratum index

void InputDataLine::Sort_2()
{
    // Leaves the levels in order of first appearance. It raises the same flag as Sort, so later
    // lookups accept this order and do not sort again until a row is added. The flag is set after
    // the build inside the guarded call, so a build that throws does not raise it.
    Kelvo::AppGlobals::Guard(nullptr, [&] {
        buildInOrder();
        sortFlag = true;
    });
}

void InputDataLine::Sort()
{
    Kelvo::AppGlobals::Guard(nullptr, [&] {
        buildSorted();
        sortFlag = true;
    });
}

void InputDataLine::buildInOrder()
{
    thirdStratList.clear();
    thirdNodes.clear();
    // Lookups for the build only; the accessors search the (short) level lists.
    QHash<QString, int> thirds;
    // These nested lists mirror the node tree by position: plots[t][p] maps a plot text to its
    // place in thirdNodes[t].children[p].children. Whenever a node is added, a lookup for its
    // children must be added too, or the positions drift apart.
    std::vector<QHash<QString, int>> plotIds;
    std::vector<std::vector<QHash<QString, int>>> plots;
    std::vector<std::vector<std::vector<QHash<int, int>>>> years;
    for (int r = 0; r < int(itemList.size()); ++r) {
        const Item& row = itemList[size_t(r)];
        int t = int(thirds.value(row.ThirdStratVar, -1));
        if (t < 0) {
            t = int(thirdNodes.size());
            thirds.insert(row.ThirdStratVar, t);
            thirdStratList.append(row.ThirdStratVar);
            thirdNodes.emplace_back();
            plotIds.emplace_back();
            plots.emplace_back();
            years.emplace_back();
        }
        // Taken only after a possible emplace_back above, because growing the vector would leave
        // an earlier reference dangling. The same order is kept for the levels below.
        ThirdNode& tn = thirdNodes[size_t(t)];
        int p = plotIds[size_t(t)].value(row.Plot_ID, -1);
        if (p < 0) {
            p = int(tn.children.size());
            plotIds[size_t(t)].insert(row.Plot_ID, p);
            tn.plotIds.append(row.Plot_ID);
            tn.children.emplace_back();
            plots[size_t(t)].emplace_back();
            years[size_t(t)].emplace_back();
        }
        PlotIdNode& pn = tn.children[size_t(p)];
        int q = plots[size_t(t)][size_t(p)].value(row.plot, -1);
        if (q < 0) {
            q = int(pn.children.size());
            plots[size_t(t)][size_t(p)].insert(row.plot, q);
            pn.plots.append(row.plot);
            pn.children.emplace_back();
            years[size_t(t)][size_t(p)].emplace_back();
        }
        PlotNode& qn = pn.children[size_t(q)];
        QHash<int, int>& yearIdx = years[size_t(t)][size_t(p)][size_t(q)];
        int y = yearIdx.value(row.year, -1);
        if (y < 0) {
            y = int(qn.groups.size());
            yearIdx.insert(row.year, y);
            qn.years.append(row.year);
            qn.groups.emplace_back();
        }
        YearGroup& group = qn.groups[size_t(y)];
        // Every row is recorded, duplicates included, while each category value is listed once per
        // year.
        group.rows.push_back(r);
        if (!group.species.contains(row.species))
            group.species.append(row.species);
    }
}

void InputDataLine::buildSorted()
{
    if (itemList.empty())
        throw std::runtime_error("There are no data rows to index.");
    // The levels in order of first appearance, then plots, years and category values sorted;
    // rows that compare equal keep their list order.
    buildInOrder();
    for (ThirdNode& tn : thirdNodes) {
        for (PlotIdNode& pn : tn.children) {
            // Sorts positions instead of the data, so that texts and nodes can be rearranged by
            // one and the same permutation. Plots "10", "9" give the order 1, 0, and both lists
            // are then rebuilt as "9", "10" with their own children.
            std::vector<int> order(size_t(pn.plots.size()));
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = int(i);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return CompareStratText(pn.plots[a], pn.plots[b]) < 0;
            });
            QStringList plots;
            std::vector<PlotNode> children;
            for (int i : order) {
                plots.append(pn.plots[i]);
                // Each position occurs once in the order, so no node is moved from twice.
                children.push_back(std::move(pn.children[size_t(i)]));
            }
            pn.plots = plots;
            pn.children = std::move(children);

            for (PlotNode& qn : pn.children) {
                std::vector<int> yorder(size_t(qn.years.size()));
                for (size_t i = 0; i < yorder.size(); ++i)
                    yorder[i] = int(i);
                // The comparer takes whole items, so each year is wrapped in an otherwise default
                // Item.
                const YearComparer years;
                std::stable_sort(yorder.begin(), yorder.end(), [&](int a, int b) {
                    Item ia, ib;
                    ia.year = qn.years[a];
                    ib.year = qn.years[b];
                    return years(ia, ib);
                });
                QList<int> sortedYears;
                std::vector<YearGroup> groups;
                for (int i : yorder) {
                    sortedYears.append(qn.years[i]);
                    groups.push_back(std::move(qn.groups[size_t(i)]));
                }
                qn.years = sortedYears;
                qn.groups = std::move(groups);

                for (YearGroup& g : qn.groups) {
                    // Row positions are sorted by the category value of the row they point to;
                    // itemList itself never moves, so positions held in other groups stay valid.
                    // The list of values is sorted by the same rule to match.
                    std::stable_sort(g.rows.begin(), g.rows.end(), [&](int a, int b) {
                        return CompareStratText(itemList[size_t(a)].species, itemList[size_t(b)].species) < 0;
                    });
                    std::stable_sort(g.species.begin(), g.species.end(),
                                     [](const QString& a, const QString& b) { return CompareStratText(a, b) < 0; });
                }
            }
        }
    }
}

// Must run before any node is looked up. An index built by either Sort or Sort_2 satisfies it.
void InputDataLine::ensureIndex()
{
    if (!sortFlag)
        Sort();
}

namespace {
[[noreturn]] void notInIndex(const QString& value)
{
    throw std::out_of_range(QStringLiteral("The value \"%1\" is not in the stratum index.").arg(value).toStdString());
}
} // namespace

// Finds the node by its place in the name list, which runs parallel to the nodes. An unknown value
// throws std::out_of_range. The reference is good only until the index is next built or cleared.
InputDataLine::ThirdNode& InputDataLine::thirdNode(const QString& third)
{
    const qsizetype i = thirdStratList.indexOf(third);
    if (i < 0 || size_t(i) >= thirdNodes.size())
        notInIndex(third);
    return thirdNodes[size_t(i)];
}

InputDataLine::PlotIdNode& InputDataLine::plotIdNode(const QString& third, const QString& plotId)
{
    ThirdNode& tn = thirdNode(third);
    const qsizetype i = tn.plotIds.indexOf(plotId);
    if (i < 0)
        notInIndex(plotId);
    return tn.children[size_t(i)];
}

InputDataLine::PlotNode& InputDataLine::plotNode(const QString& third, const QString& plotId, const QString& plot)
{
    PlotIdNode& pn = plotIdNode(third, plotId);
    const qsizetype i = pn.plots.indexOf(plot);
    if (i < 0)
        notInIndex(plot);
    return pn.children[size_t(i)];
}

// Returns the index's own list, not a copy, so callers that go on to add rows and look up again,
// or to average, should copy it first.
const QStringList& InputDataLine::GetThirdStratList()
{
    ensureIndex();
    return thirdStratList;
}

const QStringList& InputDataLine::GetPlot_idList(const QString& Third)
{
    ensureIndex();
    return thirdNode(Third).plotIds;
}

const QStringList& InputDataLine::GetPlotList(const QString& Third, const QString& Plot_ID)
{
    ensureIndex();
    return plotIdNode(Third, Plot_ID).plots;
}

const QList<int>& InputDataLine::GetYearList(const QString& Third, const QString& Plot_ID, const QString& Plot)
{
    ensureIndex();
    return plotNode(Third, Plot_ID, Plot).years;
}

// Joins the values of all years, each listed where it first occurs. The result is sorted within a
// year but not overall: years holding a, c and then b give a, c, b.
QStringList InputDataLine::GetSpeciesList(const QString& Third, const QString& Plot_ID, const QString& plot)
{
    ensureIndex();
    QStringList out;
    for (const YearGroup& g : plotNode(Third, Plot_ID, plot).groups)
        for (const QString& s : g.species)
            if (!out.contains(s))
                out.append(s);
    return out;
}

QList<InputDataLine::Item> InputDataLine::GetItemList(const QString& Third, const QString& Plot_ID,
                                                      const QString& Plot, const QString& Species)
{
    ensureIndex();
    QList<Item> out;
    // Rows come out year by year in index order, and within a year in the order of the row list.
    // They are copies, so callers may move from them.
    for (const YearGroup& g : plotNode(Third, Plot_ID, Plot).groups)
        for (int r : g.rows)
            if (itemList[size_t(r)].species == Species)
                out.append(itemList[size_t(r)]);
    return out;
}

// ---------------------------------------------------------------- graph documents

std::unique_ptr<GraphData> InputDataLine::GetSimpleGraphData(GraphDetails::GraphTypeComputation)
{
    const std::vector<Item2>& rows = item2List;
    if (rows.size() < 2)
        throw std::runtime_error(tooFewRows);
    const int n = seriesCount(rows.front());
    // More names than series would leave labelled columns without data, so that is refused. Fewer
    // names are accepted, and the extra series stay unlabelled. The count comes from the first row
    // alone, so a series whose value is missing there at the end is not counted.
    if (n == 0 || n < varNameList.size())
        throw std::runtime_error(tooFewVariables);
    auto graph = seriesGraph(rows, n, timeVariable, varNameList);
    graph->Details().SetTitle(graphicTitleChosenByUser);
    return graph;
}

std::unique_ptr<GraphData> InputDataLine::GetGraphData(const QString& Third, const QString& Plot_ID,
                                                       const QStringList& PlotNums,
                                                       const QStringList& SelectedSpeciesList,
                                                       GraphDetails::GraphTypeComputation)
{
    // An empty table yields no document here, while the other two graph methods throw for it.
    if (itemList.empty())
        return nullptr;
    ensureIndex();
    const int c = int(SelectedSpeciesList.size());
    // the rows of each chosen category value, gathered plot by plot
    std::vector<std::pair<int, Item>> gathered;
    for (const QString& p : PlotNums)
        for (int i = 0; i < c; ++i)
            for (Item& row : GetItemList(Third, Plot_ID, p, SelectedSpeciesList[i]))
                gathered.emplace_back(i + 1, std::move(row));
    // Also reached when no plots or no category values were chosen, since the loops then gather
    // nothing. The code below needs a first row for its year range.
    if (gathered.empty())
        throw std::runtime_error("The chosen stratum has no data rows.");

    auto graph = std::make_unique<GraphData>();
    setLabels(*graph, c + 1, timeVariable, SelectedSpeciesList);
    int yearMin = gathered.front().second.year, yearMax = yearMin;
    for (const auto& g : gathered) {
        yearMin = std::min(yearMin, g.second.year);
        yearMax = std::max(yearMax, g.second.year);
    }
    const int tableRows = yearRows(yearMin, yearMax);
    fillYears(*graph, tableRows, c + 1, yearMin);
    DoubleTable deviations(tableRows, c);
    for (const auto& [column, row] : gathered) {
        // The category at position i was tagged i + 1 because column 0 holds the years; the
        // deviation table lacks that column, hence the - 1. When two chosen plots have a row for
        // the same year and category, the plot later in PlotNums supplies the value shown.
        graph->DataItems()(row.year - yearMin, column) = row.var;
        deviations(row.year - yearMin, column - 1) = row.stddev;
    }
    graph->SetDeviations(std::move(deviations));
    graph->SetYearMin(yearMin);
    graph->SetYearMax(yearMax);
    graph->Details().SetTitle(graphicTitleChosenByUser);
    graph->SetVarName(varName);
    return graph;
}

std::unique_ptr<GraphData> InputDataLine::GetStratNoCategGraphData(const QString& Third, const QString& Second,
                                                                   const QStringList& First,
                                                                   GraphDetails::GraphTypeComputation)
{
    if (itemList.empty())
        throw std::runtime_error(tooFewRows);
    // The series are counted on the first row of the whole table, not of the chosen stratum, so
    // the emptiness check has to come before it.
    const int n = seriesCount(itemList.front());
    if (n == 0 || n < varNameList.size())
        throw std::runtime_error(tooFewVariables);
    ensureIndex();
    std::vector<Item> gathered;
    for (const QString& p : First)
        for (Item& row : GetItemList(Third, Second, p, QStringLiteral("")))
            gathered.push_back(std::move(row));
    // Counted again after the choice: the table may be long while the chosen plots hold a single
    // row, and seriesGraph needs two for its year step.
    if (gathered.size() < 2)
        throw std::runtime_error(tooFewRows);
    // Averaged rows carry their means and deviations in the same moments as the rows of one
    // file, so both computations fill the table alike.
    auto graph = seriesGraph(gathered, n, timeVariable, varNameList);
    graph->Details().SetTitle(graphicTitleChosenByUser);
    return graph;
}

} // namespace Kelvo
