#pragma once
#include "HelperExport.h"

#include <QString>
#include <optional>

namespace Helper {

// The process-wide interface language, by display name. The shell sets it; the library only reads it.
// Used on the UI thread only.
class HELPER_EXPORT LanguageHelper {
public:
    LanguageHelper() = delete;

    static QString Language();
    // Stored unchanged: no check against the two known names.
    static void setLanguage(const QString& language);

    // Exact, case-sensitive comparisons with "English" and "Français".
    static bool IsEnglish();
    static bool IsFrancais();

    static QString EnglishName();
    static QString FrancaisName();

    // The three rules for texts built in code, on the current language or on a given one:
    // French for "Français", English for any other name.
    static QString FrenchIfFrancais(const QString& english, const QString& french);
    static QString FrenchIfFrancais(const QString& language, const QString& english, const QString& french);
    // English for "English", French for any other name.
    static QString EnglishIfEnglish(const QString& english, const QString& french);
    static QString EnglishIfEnglish(const QString& language, const QString& english, const QString& french);
    // English for "English", French for "Français", no text for any other name.
    static std::optional<QString> StrictText(const QString& english, const QString& french);
    static std::optional<QString> StrictText(const QString& language, const QString& english, const QString& french);
};

} // namespace Helper
