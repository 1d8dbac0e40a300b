#pragma once
#include "IValues.h"
#include "ValueText.h"

#include <QStringList>
#include <memory>

namespace Helper {

// Keeps the sequence it was given, not a copy: whoever else holds it sees the same values.
template <typename T>
class MultipleValues : public IValues<T> {
public:
    using Sequence = std::shared_ptr<QList<T>>;

    MultipleValues() : values(std::make_shared<QList<T>>()) {}
    explicit MultipleValues(Sequence sequence) : values(std::move(sequence)) {}
    // Takes the other holder's Values as read now; a missing holder gives an empty sequence.
    explicit MultipleValues(const IValues<T>* other)
    {
        if (!other)
            values = std::make_shared<QList<T>>();
        else if (auto* multi = dynamic_cast<const MultipleValues<T>*>(other))
            values = multi->values;
        else
            values = std::make_shared<QList<T>>(other->Values());
    }

    QList<T> Values() const override { return *values; }
    Sequence SharedValues() const { return values; }
    void setValues(Sequence sequence) { values = std::move(sequence); }

    // Non-null elements in order, joined by ", ".
    QString ToString() const override
    {
        QStringList parts;
        for (const T& v : *values)
            if (!Detail::IsNull(v))
                parts << Detail::ToText(v);
        return parts.join(QStringLiteral(", "));
    }

private:
    Sequence values;
};

} // namespace Helper
