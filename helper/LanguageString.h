#pragma once
#include "HelperExport.h"

#include <QString>

namespace Helper {

// An English/French text pair whose Value follows the current language at every read.
class HELPER_EXPORT LanguageString final {
public:
    LanguageString() = default;
    LanguageString(const QString& englishValue, const QString& frenchValue);

    // English for "English", French for "Français", empty for any other language.
    QString Value() const;

    QString EnglishValue() const { return englishValue; }
    QString FrenchValue() const { return frenchValue; }

    // Shared by the whole process (the library's dialogs use them).
    static const LanguageString& CancelText();
    static const LanguageString& OKText();

private:
    QString englishValue;
    QString frenchValue;
};

} // namespace Helper
