#pragma once
#include "NumberParse.h"

#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kelvo {

// Reads the fields of model output lines (UTF-8 bytes): numbers in the user's locale, and texts
// (stratum and category values) that repeat on many lines and are therefore made once and
// shared.
class OutputFields {
public:
    explicit OutputFields(const QLocale& locale = QLocale())
        : m_numbers(locale)
    {
    }

    // The merged average file's mark of a column that the source file lacks.
    static bool IsMissing(std::string_view field) { return field == "***"; }

    // A whole number; 0 when the field is not one.
    int Integer(std::string_view field) const { return m_numbers.ToInt32(field).value_or(0); }
    // A number, in the locale or with a decimal point; the no-value mark for "***", 0 for any
    // other field that is not a number (which Unreadable() then tells).
    double Value(std::string_view field) const;
    // Whether Value() has met a field that is no number, here or in a copy of this reader.
    bool Unreadable() const { return m_unreadable->load(std::memory_order_relaxed); }
    // The field as text.
    QString Text(std::string_view field);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    Platform::Number::Parser m_numbers;
    std::shared_ptr<std::atomic<bool>> m_unreadable = std::make_shared<std::atomic<bool>>(false);
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

} // namespace Kelvo
