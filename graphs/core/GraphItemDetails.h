#pragma once
#include "Color.h"

#include <QString>
#include <limits>

namespace Kelvo {

// Settings of one column of a graph document (column 0 is the X axis, 1 to 5 the series).
// The members, their names and their order are those of the graph file.
class GraphItemDetails {
public:
    static constexpr double NullScaleMin = -std::numeric_limits<double>::infinity();
    static constexpr double NullScaleMax = std::numeric_limits<double>::infinity();

    GraphItemDetails() = default;

    QString LabelName = QStringLiteral("");
    bool Selected = false;
    bool AutoScaling = true;
    double ScaleMin = NullScaleMin;
    double ScaleMax = NullScaleMax;
    Platform::Color TraceColor = Platform::Color::FromKnownColor(Platform::Color::Black);
    int LineStyle = -1; // dash pattern, -1 = automatic

    // A NaN counts as a value.
    bool IsNullScaleMin() const { return ScaleMin == NullScaleMin; }
    bool IsNullScaleMax() const { return ScaleMax == NullScaleMax; }
};

} // namespace Kelvo
