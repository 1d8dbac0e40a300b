#include "LanguageHelper.h"

namespace Helper {
namespace {
const QString english = QStringLiteral("English");
const QString francais = QStringLiteral("Fran\u00E7ais");
QString language = english;
} // namespace

QString LanguageHelper::Language() { return language; }

void LanguageHelper::setLanguage(const QString& value) { language = value; }

bool LanguageHelper::IsEnglish() { return language.compare(english, Qt::CaseSensitive) == 0; }

bool LanguageHelper::IsFrancais() { return language.compare(francais, Qt::CaseSensitive) == 0; }

QString LanguageHelper::EnglishName() { return english; }

QString LanguageHelper::FrancaisName() { return francais; }

} // namespace Helper
