#pragma once
// Sets the Helper library's interface language for a scope and puts the old one back.
#include "LanguageHelper.h"

#include <QString>

struct LanguageScope {
    QString saved = Helper::LanguageHelper::Language();
    explicit LanguageScope(const QString& lng) { Helper::LanguageHelper::setLanguage(lng); }
    ~LanguageScope() { Helper::LanguageHelper::setLanguage(saved); }
};
