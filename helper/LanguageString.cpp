/*
 * Pairs an English text with a French one and chooses at each read, so that a shared instance such
 * as CancelText follows a language change without being rebuilt.
 */
#include "LanguageString.h"

#include "LanguageHelper.h"

namespace Helper {

LanguageString::LanguageString(const QString& english, const QString& french)
    : englishValue(english)
    , frenchValue(french)
{
}

QString LanguageString::Value() const
{
    if (LanguageHelper::IsEnglish())
        return englishValue;
    if (LanguageHelper::IsFrancais())
        return frenchValue;
    return QString(QLatin1String(""));
}

const LanguageString& LanguageString::CancelText()
{
    // Built on the first call and kept afterwards, so the returned reference stays valid.
    static const LanguageString text(QStringLiteral("Cancel"), QStringLiteral("Annuler"));
    return text;
}

const LanguageString& LanguageString::OKText()
{
    static const LanguageString text(QStringLiteral("OK"), QStringLiteral("OK"));
    return text;
}

} // namespace Helper
