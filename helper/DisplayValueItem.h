#pragma once
#include "ValueText.h"

#include <QString>

namespace Helper {

// An entry of a bound list: the value, its text and hash code as they were at construction.
template <typename T>
class DisplayValueItem {
public:
    explicit DisplayValueItem(const T& v)
        : object(v)
        , displayText(Detail::IsNull(v) ? QString() : Detail::ToText(v))
        , value(Detail::HashCode(v))
    {
    }

    // Set once at construction.
    T object;
    QString displayText;
    int value;

    QString DisplayText() const { return displayText; }
    int Value() const { return value; }
};

} // namespace Helper
