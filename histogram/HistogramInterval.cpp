/*
 * Builds the label text of a diameter class from its two bounds.
 */
#include "HistogramInterval.h"

#include "NumberFormat.h"

namespace Histogram {

QString HistogramInterval::ToString() const
{
    return Platform::Number::General(lowerBound, 7) + QLatin1Char('-') + Platform::Number::General(upperBound, 7);
}

} // namespace Histogram
