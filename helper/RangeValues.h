#pragma once
#include "IValues.h"

#include <stdexcept>
#include <typeinfo>

namespace Helper {

// No order between minimum and maximum is enforced.
template <typename T>
class RangeValues : public IValues<T> {
public:
    RangeValues(const T& min, const T& max) : minimum(min), maximum(max) {}
    // First and last element of the other's values; an empty holder is an error.
    explicit RangeValues(const IValues<T>& other)
        : minimum(first(other))
        , maximum(last(other))
    {
    }

    T Minimum() const { return minimum; }
    void setMinimum(const T& v) { minimum = v; }
    T Maximum() const { return maximum; }
    void setMaximum(const T& v) { maximum = v; }

    QList<T> Values() const override { return {minimum, maximum}; }
    // Nothing reads it; the type's name stands in, as an object's default text.
    QString ToString() const override { return QStringLiteral("Helper.RangeValues"); }

private:
    static T first(const IValues<T>& other)
    {
        const QList<T> v = other.Values();
        if (v.isEmpty())
            throw std::logic_error("Sequence contains no elements");
        return v.first();
    }
    static T last(const IValues<T>& other)
    {
        const QList<T> v = other.Values();
        if (v.isEmpty())
            throw std::logic_error("Sequence contains no elements");
        return v.last();
    }

    T minimum;
    T maximum;
};

} // namespace Helper
