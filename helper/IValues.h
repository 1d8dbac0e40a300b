#pragma once
#include <QList>
#include <QString>

namespace Helper {

// A holder of one, several or a range of values of T.
template <typename T>
class IValues {
public:
    virtual ~IValues() = default;
    virtual QList<T> Values() const = 0;
    virtual QString ToString() const = 0;
};

} // namespace Helper
