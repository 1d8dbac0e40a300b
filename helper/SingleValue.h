/*
 * Holds one mutable value and presents it through IValues as a sequence of one element, or of none
 * when Detail::IsNull says the value is null.
 */
#pragma once
#include "IValues.h"
#include "ValueText.h"

namespace Helper {

template <typename T>
class SingleValue : public IValues<T> {
public:
    // Value-initialised: an int starts at 0, a pointer at nullptr.
    SingleValue() : value{} {}
    explicit SingleValue(const T& v) : value(v) {}

    T Value() const { return value; }
    void setValue(const T& v) { value = v; }

    // One element, or none when the value is null.
    QList<T> Values() const override
    {
        if (Detail::IsNull(value))
            return {};
        return {value};
    }

    QString ToString() const override
    {
        if (Detail::IsNull(value))
            return QString(QLatin1String(""));
        return Detail::ToText(value);
    }

private:
    T value;
};

} // namespace Helper
