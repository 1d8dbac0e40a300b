#pragma once
#include <QString>

namespace Histogram {

// One diameter class [LowerBound, UpperBound).
class HistogramInterval {
public:
    HistogramInterval() = default;
    HistogramInterval(float lower, float upper) : lowerBound(lower), upperBound(upper) {}

    float LowerBound() const { return lowerBound; }
    float UpperBound() const { return upperBound; }
    // The label drawn under the class's bar: "10-20", in the current locale's number format.
    QString ToString() const;

    // Orders classes by lower bound, then by upper bound.
    struct IntervalComparer {
        bool operator()(const HistogramInterval& a, const HistogramInterval& b) const
        {
            if (a.lowerBound != b.lowerBound)
                return a.lowerBound < b.lowerBound;
            return a.upperBound < b.upperBound;
        }
    };

    friend bool operator==(const HistogramInterval& a, const HistogramInterval& b)
    {
        return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
    }

private:
    float lowerBound = 0;
    float upperBound = 0;
};

} // namespace Histogram
