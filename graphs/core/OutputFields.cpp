/*
 * Turns single fields into numbers or shared QStrings; a field that is no number sets a flag
 * instead of stopping the read.
 */
#include "OutputFields.h"

#include "LineRows.h"
#include "Utf8Lines.h"

namespace Kelvo {

double OutputFields::Value(std::string_view field) const
{
    if (IsMissing(field))
        return LineRows::NoValue;
    if (const std::optional<double> value = m_numbers.ToDoubleOrPlain(field))
        return *value;
    // Copies of this reader share the flag, so it is atomic; nothing here clears it.
    m_unreadable->store(true, std::memory_order_relaxed);
    return 0.0;
}

QString OutputFields::Text(std::string_view field)
{
    auto it = m_texts.find(field);
    if (it != m_texts.end())
        return it->second;
    // a column of unique texts must not grow the table without bound
    if (m_texts.size() > 100000)
        m_texts.clear();
    QString text = Platform::Utf8::ToQString(field);
    m_texts.emplace(std::string(field), text);
    return text;
}

} // namespace Kelvo
