/*
 * Holds the current language name and picks between English and French texts by exact comparison
 * with it. The short overloads pass the current name to the longer ones, which accept any name.
 * The rules differ only for a name that is neither of the two known ones.
 */
#include "LanguageHelper.h"

namespace Helper {
namespace {
const QString englishName = QStringLiteral("English");
const QString francaisName = QStringLiteral("Fran\u00E7ais");
// Must stay below englishName, which it copies: globals in one source file are initialised in the
// order they are defined.
QString language = englishName;
} // namespace

QString LanguageHelper::Language() { return language; }

void LanguageHelper::setLanguage(const QString& value) { language = value; }

bool LanguageHelper::IsEnglish() { return language.compare(englishName, Qt::CaseSensitive) == 0; }

bool LanguageHelper::IsFrancais() { return language.compare(francaisName, Qt::CaseSensitive) == 0; }

QString LanguageHelper::EnglishName() { return englishName; }

QString LanguageHelper::FrancaisName() { return francaisName; }

QString LanguageHelper::FrenchIfFrancais(const QString& english, const QString& french)
{
    return FrenchIfFrancais(language, english, french);
}

QString LanguageHelper::FrenchIfFrancais(const QString& lang, const QString& english, const QString& french)
{
    return lang.compare(francaisName, Qt::CaseSensitive) == 0 ? french : english;
}

QString LanguageHelper::EnglishIfEnglish(const QString& english, const QString& french)
{
    return EnglishIfEnglish(language, english, french);
}

QString LanguageHelper::EnglishIfEnglish(const QString& lang, const QString& english, const QString& french)
{
    // Tests for English, not French, so an unknown name such as "Deutsch" gets the French text
    // here and the English one from FrenchIfFrancais.
    return lang.compare(englishName, Qt::CaseSensitive) == 0 ? english : french;
}

std::optional<QString> LanguageHelper::StrictText(const QString& english, const QString& french)
{
    return StrictText(language, english, french);
}

std::optional<QString> LanguageHelper::StrictText(const QString& lang, const QString& english, const QString& french)
{
    if (lang.compare(englishName, Qt::CaseSensitive) == 0)
        return english;
    if (lang.compare(francaisName, Qt::CaseSensitive) == 0)
        return french;
    return std::nullopt;
}

} // namespace Helper
