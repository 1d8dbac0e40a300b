#pragma once
#include "HelperExport.h"

#include <QString>
#include <cstdint>

namespace Helper {

// HowMany items out of every OutOf (OutOf at least 1). No equality of its own.
class HELPER_EXPORT DiscreteFrequency {
public:
    DiscreteFrequency(std::uint16_t howMany, std::uint16_t outOf);

    std::uint16_t HowMany;
    std::uint16_t OutOf;

    // English when the language is "English", French for any other name.
    QString ToString() const;
    int GetHashCode() const;
};

} // namespace Helper
