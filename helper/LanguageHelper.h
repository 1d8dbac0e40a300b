#pragma once
#include "HelperExport.h"

#include <QString>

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
};

} // namespace Helper
