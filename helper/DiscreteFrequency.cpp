/*
 * Holds a pair of counts and words it for display in English or French.
 */
#include "DiscreteFrequency.h"

#include "LanguageHelper.h"

namespace Helper {

DiscreteFrequency::DiscreteFrequency(std::uint16_t howMany, std::uint16_t outOf)
    : HowMany(howMany)
    , OutOf(outOf)
{
}

QString DiscreteFrequency::ToString() const
{
    const bool english = LanguageHelper::IsEnglish();
    // Whole-number division: 1 out of 1 gives 1 and reads "All", while 1 out of 2 gives 0 and goes
    // on. The zero test must come first to keep the division valid.
    if (OutOf != 0 && HowMany / OutOf == 1)
        return english ? QStringLiteral("All") : QStringLiteral("Tous");
    if (HowMany == 0)
        return english ? QStringLiteral("None") : QStringLiteral("Aucun");
    return QStringLiteral("%1 %3 %2")
        .arg(QString::number(HowMany), QString::number(OutOf),
             english ? QStringLiteral("out of") : QStringLiteral("sur"));
}

int DiscreteFrequency::GetHashCode() const { return HowMany * 31 + OutOf; }

} // namespace Helper
