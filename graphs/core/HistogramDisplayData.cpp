/*
 * Turns one histogram data set into a parent document, which holds the chosen times, the category
 * values and a colour for each value, and a grid of cells, each for one value at one time.
 * GetHistogramDetails builds the cells on request: each takes its own copy of the data, narrows it
 * to its time and value, and then receives the parent's colour, factor and line settings. A later
 * change to the parent therefore shows only in a newly built grid.
 */
#include "HistogramDisplayData.h"

#include "NumberFormat.h"

#include <cmath>

namespace Kelvo {
namespace {

// First colours of the category values, one after the other.
Platform::Color defaultColor(int k)
{
    static const int palette[][3] = {{0, 0, 255},   {220, 20, 60},  {0, 128, 0},   {255, 140, 0},
                                     {128, 0, 128}, {0, 139, 139},  {139, 69, 19}, {255, 0, 255},
                                     {85, 107, 47}, {70, 130, 180}, {178, 34, 34}, {105, 105, 105}};
    const int n = int(std::size(palette));
    // The palette repeats after its 12 entries: k = 13 gives index 1, the same colour as k = 1. k
    // must not be negative.
    const int* c = palette[k % n];
    return Platform::Color::FromArgb(c[0], c[1], c[2]);
}

} // namespace

const Helper::LanguageString& HistogramDisplayData::GraphTitle()
{
    static const Helper::LanguageString title(QStringLiteral("{0} Histogram"), QStringLiteral("Histogramme {0}"));
    return title;
}

// Stores the data only; SetGraphDataForTimeCatValue fills in labels and rows afterwards.
HistogramDisplayData::HistogramDisplayData(Histogram::HistogramData d, CellTag) : data(std::move(d)) {}

HistogramDisplayData::HistogramDisplayData(Histogram::HistogramData d) : data(std::move(d))
{
    const QList<float> times = data.SelectedTimeValues();
    // The set sorts the times and drops duplicates, so 24, 8, 8 becomes 8, 24; grid rows follow
    // that order.
    possibleTimeValues = std::set<float>(times.begin(), times.end());
    possibleCategoryValues = data.SelectedCategoryValues().second;

    const QString title = GraphTitle().Value().replace(QStringLiteral("{0}"), data.CategoryVariable());
    Details().SetTitleOfForm(title);
    // The creation line names the graph.
    Details().SetTitle(title);
    // Index 0 holds the histogram type, hence the extra label: three values need four, with the
    // values at 1 to 3.
    AllocateDataLabels(int(possibleCategoryValues.size()) + 1);
    DataLabels()[0] = data.HistogramType();
    Details().Items[0].LabelName = data.HistogramType();
    int k = 1;
    for (const QString& value : possibleCategoryValues) {
        DataLabels()[k] = value;
        GraphItemDetails& item = Details().Items[k];
        item.LabelName = value;
        item.TraceColor = defaultColor(k - 1);
        ++k;
    }
    for (GraphItemDetails& item : Details().Items)
        item.Selected = true;
}

// Matches by label text, and the first match wins; a value without an item gets a
// default-constructed colour.
Platform::Color HistogramDisplayData::GetColorForCategoryValue(const QString& value) const
{
    for (const GraphItemDetails& item : Details().Items)
        if (item.LabelName == value)
            return item.TraceColor;
    return Platform::Color();
}

// Rows and columns advance only past cells with data, so gaps close up. With data at the first and
// third times only, the third lands in row 1; the same row can therefore mean different times in
// different columns.
HistogramDisplayData::Grid HistogramDisplayData::GetHistogramDetails() const
{
    Grid grid;
    const GraphTypeComputation computation = isAverage ? GraphTypeComputation::Average : GraphTypeComputation::Default;
    int column = 0;
    for (const QString& category : possibleCategoryValues) {
        int row = 0;
        for (float time : possibleTimeValues) {
            auto cell = std::shared_ptr<HistogramDisplayData>(new HistogramDisplayData(data, CellTag{}));
            cell->SetGraphDataForTimeCatValue(time, category, computation);
            // A combination without items returns before any rows are allocated, so its count
            // shows that there is nothing to place.
            if (cell->GetDataRowCount() == 0)
                continue;
            cell->Details().Items[1].TraceColor = GetColorForCategoryValue(category);
            cell->Details().SetFactor(Details().Factor());
            cell->Details().SetLines(Details().Lines());
            cell->Details().SetLineStep(Details().LineStep());
            grid.emplace(GridPosition{column, row}, std::move(cell));
            ++row;
        }
        if (row > 0)
            ++column;
    }
    return grid;
}

void HistogramDisplayData::SetGraphDataForTimeCatValue(float time, const QString& categoryValue,
                                                       GraphTypeComputation computation)
{
    // Both selections must be narrowed before SelectedItems is asked. The stratification selection
    // stays as it was, so several items may remain, and they are summed below.
    data.SetSelectedTimeValues({time});
    data.SetSelectedCategoryValues({data.CategoryVariable(), Histogram::ValueSet{categoryValue}});
    const std::vector<const Histogram::HistogramData::Item*> items = data.SelectedItems();
    if (items.empty())
        return;

    AllocateDataLabels(2);
    DataLabels()[0] = data.HistogramType();
    DataLabels()[1] = categoryValue;
    Details().Items[0].LabelName = data.HistogramType();
    Details().Items[1].LabelName = categoryValue;
    Details().Items[1].Selected = true;

    // Rows are matched to classes by the class, so that a row lacking a class shifts nothing.
    // Summed rows are taken as independent: their deviations add in quadrature.
    const std::vector<Histogram::HistogramInterval>& classes = data.Intervals();
    const int n = int(classes.size());
    AllocateDataItems(n, 2);
    DoubleTable deviations(n, 1);
    const bool average = computation == GraphTypeComputation::Average;
    for (int i = 0; i < n; ++i) {
        double sum = 0, squares = 0;
        for (const Histogram::HistogramData::Item* item : items) {
            // A null pointer means the item lacks this class and adds nothing. Values 10 and 5
            // with deviations 3 and 4 give 15 and, for averages, sqrt(9 + 16) = 5.
            if (const double* v = item->ValueOf(classes[size_t(i)]))
                sum += *v;
            if (average)
                if (const double* d = item->DeviationOf(classes[size_t(i)]))
                    squares += *d * *d;
        }
        DataItems()(i, 0) = classes[size_t(i)].LowerBound();
        DataItems()(i, 1) = sum;
        deviations(i, 0) = average ? std::sqrt(squares) : 0.0;
    }
    SetDeviations(std::move(deviations));
    sumsSeveralItems = items.size() > 1;
    SetVarName(data.YUnits());

    QStringList strata;
    const std::map<QString, Histogram::ValueSet> chosen = data.SelectedStratificationValues();
    for (const QString& name : data.StratificationVariables()) {
        // at() throws std::out_of_range for a missing name, so the selection needs an entry for
        // each stratification variable.
        const Histogram::ValueSet& values = chosen.at(name);
        strata << QStringLiteral("%1 : %2").arg(name, QStringList(values.begin(), values.end()).join(QStringLiteral(", ")));
    }
    Details().SetTitle(data.CategoryVariable() + QStringLiteral(" : ") + categoryValue + QStringLiteral(" - ") +
                       strata.join(QStringLiteral(" - ")) + QStringLiteral(" - ") + data.TimeVariable() +
                       QLatin1Char(' ') + Platform::Number::General(time, 7));
}

} // namespace Kelvo
