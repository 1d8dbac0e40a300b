#pragma once
#include "GraphData.h"
#include "HistogramData.h"
#include "LanguageString.h"

#include <map>
#include <memory>
#include <set>

namespace Kelvo {

// A histogram data set as graph documents: the window's document (one column per chosen
// category value) and, on request, a grid of cells, one small document per category value and
// time with one row per diameter class. Never written to graph files.
class HistogramDisplayData : public GraphData {
public:
    using GraphTypeComputation = GraphDetails::GraphTypeComputation;

    struct GridPosition {
        int X = 0; // category column
        int Y = 0; // row within the column
        friend auto operator<=>(const GridPosition&, const GridPosition&) = default;
    };
    using Grid = std::map<GridPosition, std::shared_ptr<HistogramDisplayData>>;

    static const Helper::LanguageString& GraphTitle();

    explicit HistogramDisplayData(Histogram::HistogramData data);

    // One cell per chosen category value and chosen time that has data, packed per column.
    Grid GetHistogramDetails() const;
    // Narrows this document's own copy of the data to one time and category value and fills it.
    void SetGraphDataForTimeCatValue(float time, const QString& categoryValue, GraphTypeComputation computation);
    // The trace colour of the first column labelled `value`; the empty colour when none is.
    Platform::Color GetColorForCategoryValue(const QString& value) const;

    const QString& YUnits() const { return data.YUnits(); }
    const std::vector<Histogram::HistogramInterval>& Intervals() const { return data.Intervals(); }
    const Histogram::HistogramData& Data() const { return data; }
    // True when this cell sums several rows; its deviations then combine theirs.
    bool SumsSeveralItems() const { return sumsSeveralItems; }

    bool isAverage = false;

private:
    // A cell, before it is narrowed.
    struct CellTag {};
    HistogramDisplayData(Histogram::HistogramData data, CellTag);

    Histogram::HistogramData data;
    std::set<float> possibleTimeValues;
    Histogram::ValueSet possibleCategoryValues;
    bool sumsSeveralItems = false;
};

} // namespace Kelvo
