/*
 * Holds the rows of a histogram together with the user's selections of times, categories and
 * strata, and can condense the rows to averages. The constructor sorts and pads the rows, places
 * them with the columns in one shared block and selects everything. Each text selection is kept
 * twice, as a ValueSet to hand out and as a hash set that matches() asks for every row, so the two
 * must change together. ComputeAverage builds a new block and swaps it in, leaving the selections
 * alone.
 */
#include "HistogramData.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <unordered_map>
#include <cmath>
#include <stdexcept>

namespace Histogram {
namespace {

QSet<QString> lookupOf(const ValueSet& values)
{
    QSet<QString> s;
    s.reserve(qsizetype(values.size()));
    for (const QString& v : values)
        s.insert(v);
    return s;
}

// A binary search, so the entries must be in IntervalComparer order. The pointer leads into the
// vector and is null when the class has no entry.
const double* find(const HistogramData::ClassValues& values, const HistogramInterval& c)
{
    const auto it = std::lower_bound(values.begin(), values.end(), c, [](const auto& entry, const HistogramInterval& k) {
        return HistogramInterval::IntervalComparer()(entry.first, k);
    });
    return it != values.end() && it->first == c ? &it->second : nullptr;
}

} // namespace

bool CultureLess::operator()(const QString& a, const QString& b) const
{
    const int c = QString::localeAwareCompare(a, b);
    // Texts the locale ranks as equal are told apart by plain comparison; otherwise an ordered set
    // would drop one of them.
    return c != 0 ? c < 0 : a < b;
}

const double* HistogramData::Item::ValueOf(const HistogramInterval& c) const { return find(intervals, c); }
const double* HistogramData::Item::DeviationOf(const HistogramInterval& c) const { return find(stdvalues, c); }

HistogramData::HistogramData(Columns columns, std::vector<Item> items)
{
    // Class order is what find() and the single walk in ComputeAverage depend on.
    std::sort(columns.intervals.begin(), columns.intervals.end(), HistogramInterval::IntervalComparer());
    for (Item& item : items) {
        std::sort(item.intervals.begin(), item.intervals.end(), [](const auto& a, const auto& b) {
            return HistogramInterval::IntervalComparer()(a.first, b.first);
        });
        // Rows without matching deviations get 0 for each class. Deviations that come along with
        // the right count are taken as they are and must already be in class order.
        if (item.stdvalues.size() != item.intervals.size()) {
            item.stdvalues = item.intervals;
            for (auto& entry : item.stdvalues)
                entry.second = 0.0;
        }
        // Fills up short rows so that strata[k] exists for every variable; matches() and
        // StratificationValues index without a check.
        while (item.strata.size() < columns.stratificationVariables.size())
            item.strata << QString();
    }
    auto s = std::make_shared<Shared>();
    s->columns = std::move(columns);
    s->items = std::move(items);
    shared = std::move(s);

    // The selections are derived from the rows, so this has to follow the assignment of the block.
    selectedCategories = CategoryValues();
    categoryLookup = lookupOf(selectedCategories);
    selectedTimes = TimeValues();
    const std::map<QString, ValueSet> strata = StratificationValues();
    for (const QString& name : StratificationVariables()) {
        const auto it = strata.find(name);
        selectedStrata.push_back(it == strata.end() ? ValueSet() : it->second);
        // Grows in step with selectedStrata: index k means the same variable in both and in
        // StratificationVariables().
        strataLookup.push_back(lookupOf(selectedStrata.back()));
    }
}

std::set<float> HistogramData::TimeValues() const
{
    std::set<float> times;
    for (const Item& item : Items())
        times.insert(item.time);
    return times;
}

ValueSet HistogramData::CategoryValues() const
{
    // Hashing removes the repeats first, so the ValueSet is built from distinct texts only.
    QSet<QString> seen;
    for (const Item& item : Items())
        seen.insert(item.category);
    return ValueSet(seen.begin(), seen.end());
}

std::map<QString, ValueSet> HistogramData::StratificationValues() const
{
    const QStringList& names = StratificationVariables();
    std::vector<QSet<QString>> seen(size_t(names.size()));
    for (const Item& item : Items())
        for (qsizetype k = 0; k < names.size(); ++k)
            seen[size_t(k)].insert(item.strata[k]);
    std::map<QString, ValueSet> values;
    for (qsizetype k = 0; k < names.size(); ++k)
        values[names[k]] = ValueSet(seen[size_t(k)].begin(), seen[size_t(k)].end());
    return values;
}

std::pair<QString, ValueSet> HistogramData::SelectedCategoryValues() const
{
    return {CategoryVariable(), selectedCategories};
}

// Accepts only the data's own category variable. The values are not checked: one that no row has
// matches nothing, and an empty set hides all rows.
void HistogramData::SetSelectedCategoryValues(const std::pair<QString, ValueSet>& values)
{
    if (values.first != CategoryVariable())
        throw std::invalid_argument("The category variable " + values.first.toStdString() + " is not the data's.");
    selectedCategories = values.second;
    categoryLookup = lookupOf(selectedCategories);
}

QList<float> HistogramData::SelectedTimeValues() const { return QList<float>(selectedTimes.begin(), selectedTimes.end()); }

void HistogramData::SetSelectedTimeValues(const QList<float>& times)
{
    selectedTimes = std::set<float>(times.begin(), times.end());
}

std::map<QString, ValueSet> HistogramData::SelectedStratificationValues() const
{
    std::map<QString, ValueSet> values;
    const QStringList& names = StratificationVariables();
    for (qsizetype k = 0; k < names.size(); ++k)
        values[names[k]] = selectedStrata[size_t(k)];
    return values;
}

// Variables absent from the map keep their current selection.
void HistogramData::SetSelectedStratificationValues(const std::map<QString, ValueSet>& values)
{
    const QStringList& names = StratificationVariables();
    for (const auto& [name, chosen] : values) {
        const qsizetype k = names.indexOf(name);
        if (k < 0)
            throw std::invalid_argument("The stratification variable " + name.toStdString() + " is not the data's.");
        selectedStrata[size_t(k)] = chosen;
        strataLookup[size_t(k)] = lookupOf(chosen);
    }
}

// A row must pass the time, the category and every stratum, so one empty selection hides
// everything. Times are compared exactly, as floats.
bool HistogramData::matches(const Item& item) const
{
    if (!selectedTimes.count(item.time) || !categoryLookup.contains(item.category))
        return false;
    for (size_t k = 0; k < strataLookup.size(); ++k)
        if (!strataLookup[k].contains(item.strata[qsizetype(k)]))
            return false;
    return true;
}

// The pointers lead into the shared block. Fetch them again after ComputeAverage, which replaces
// it.
std::vector<const HistogramData::Item*> HistogramData::SelectedItems() const
{
    std::vector<const Item*> selected;
    for (const Item& item : Items())
        if (matches(item))
            selected.push_back(&item);
    return selected;
}

// Merges all rows with equal time, category and strata, selected or not, into one row of class
// means and deviations. The key values survive, so existing selections still fit. A second run
// keeps the means but sets the deviations to 0, since each group then has a single row.
void HistogramData::ComputeAverage()
{
    struct Sums {
        // Welford's running mean and sum of squared differences: no cancellation.
        double mean = 0, m2 = 0;
        int count = 0;
    };
    struct Group {
        Item item;
        std::vector<Sums> sums; // one per class of Intervals()
    };
    // Rows are grouped by their values: the time as a number (0 and -0 alike), the texts as
    // they are.
    struct RowHash {
        size_t operator()(const Item* row) const
        {
            // Adding 0.0f turns -0 into 0; without it, two times that SameKey calls equal would
            // have different hashes.
            size_t h = qHash(std::bit_cast<quint32>(row->time + 0.0f));
            h = qHash(row->category, h);
            for (const QString& s : row->strata)
                h = qHash(s, h);
            return h;
        }
    };
    struct SameKey {
        bool operator()(const Item* a, const Item* b) const
        {
            return a->time == b->time && a->category == b->category && a->strata == b->strata;
        }
    };
    const std::vector<HistogramInterval>& classes = Intervals();
    const HistogramInterval::IntervalComparer before;
    std::vector<Group> groups;
    // The keys point at rows of the current block, which therefore must stay in place until the
    // grouping is done.
    std::unordered_map<const Item*, size_t, RowHash, SameKey> index;
    for (const Item& row : Items()) {
        auto [it, added] = index.try_emplace(&row, groups.size());
        if (added) {
            Group g;
            g.item.strata = row.strata;
            g.item.category = row.category;
            g.item.time = row.time;
            g.sums.resize(classes.size());
            groups.push_back(std::move(g));
        }
        // Taken only after a possible push_back, which may move the groups; the map stores
        // positions for the same reason.
        Group& g = groups[it->second];
        // Both in class order: one walk finds each value's class (the first of a class counts).
        size_t c = 0;
        for (const auto& [interval, value] : row.intervals) {
            while (c < classes.size() && before(classes[c], interval))
                ++c;
            if (c == classes.size())
                break;
            if (!(classes[c] == interval))
                continue;
            Sums& m = g.sums[c];
            ++m.count;
            // For the values 2 and 4 the mean goes 2, then 3, and m2 goes 0, then 2 * (4 - 3) = 2.
            // The variance is 2 / 2 = 1, the deviation 1.
            const double delta = value - m.mean;
            m.mean += delta / m.count;
            m.m2 += delta * (value - m.mean);
            // Moving on makes a second value of the same class fail the equality test and be
            // skipped.
            ++c;
        }
    }
    auto s = std::make_shared<Shared>();
    s->columns = shared->columns;
    s->items.reserve(groups.size());
    for (Group& g : groups) {
        for (size_t c = 0; c < classes.size(); ++c) {
            const Sums& m = g.sums[c];
            // A class without values in the group is left out of both lists, so a lookup gives
            // null, not 0, and the lists stay parallel.
            if (m.count == 0)
                continue;
            const double variance = m.m2 / m.count;
            g.item.intervals.emplace_back(classes[c], m.mean);
            g.item.stdvalues.emplace_back(classes[c], variance > 0 ? std::sqrt(variance) : 0.0);
        }
        s->items.push_back(std::move(g.item));
    }
    // Comes last because `classes` and the keys of `index` refer to the old block.
    shared = std::move(s);
}

} // namespace Histogram
