/*
 * Pins down how texts follow the process-wide interface language: which names are recognised, when
 * a text is looked up, and what an unknown language gives. Most tests set a language through
 * LanguageHelper, then compare what the text classes return against a table. Some texts are read
 * afresh each time while others are fixed when their object is built, and both behaviours are
 * covered. Since the language is shared state, the fixture resets it after each test.
 */
#include "DiscreteFrequency.h"
#include "DisplayValueItem.h"
#include "LanguageHelper.h"
#include "LanguageString.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

using namespace Helper;

namespace {
const QString Francais = QStringLiteral("Fran\u00E7ais");

// Restores the process-wide language after each test.
class LanguageFixture : public ::testing::Test {
protected:
    // Runs even when a fatal assertion has ended the test early, so a failure does not leak its
    // language into the next test.
    void TearDown() override { LanguageHelper::setLanguage(QStringLiteral("English")); }
};
} // namespace

// Sees the real starting value only if nothing earlier in the process has set a language;
// otherwise it sees what the earlier code left behind.
TEST_F(LanguageFixture, StartsInEnglish)
{
    EXPECT_EQ(LanguageHelper::Language(), QStringLiteral("English"));
    EXPECT_TRUE(LanguageHelper::IsEnglish());
    EXPECT_FALSE(LanguageHelper::IsFrancais());
}

TEST_F(LanguageFixture, LanguageStringFollowsTheLanguageAtEveryRead)
{
    // One object is built before any language is set and read in all of them, which shows that it
    // keeps both texts and chooses on reading.
    const LanguageString pair(QStringLiteral("Cancel"), QStringLiteral("Annuler"));
    struct Case {
        QString language;
        QString expected;
    };
    // Names are matched exactly: a different case, a missing cedilla or a decomposed one all count
    // as unknown and give an empty text.
    const Case cases[] = {
        {QStringLiteral("English"), QStringLiteral("Cancel")},
        {Francais, QStringLiteral("Annuler")},
        {QStringLiteral("english"), QString()},
        {QStringLiteral("Deutsch"), QString()},
        {QStringLiteral("Francais"), QString()}, // without the cedilla
        {QString::fromUtf8("Franc\xCC\xA7" "ais"), QString()}, // decomposed c + combining cedilla
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        LanguageHelper::setLanguage(c.language);
        EXPECT_EQ(pair.Value(), c.expected) << c.language.toStdString();
        // QString compares a null string equal to an empty one, so the check above cannot tell
        // them apart; this one requires the result to be empty but not null.
        EXPECT_FALSE(pair.Value().isNull());
    }
    EXPECT_EQ(LanguageString().Value(), QString());
    LanguageHelper::setLanguage(Francais);
    EXPECT_EQ(LanguageString::CancelText().Value(), QStringLiteral("Annuler"));
    EXPECT_EQ(LanguageString::OKText().Value(), QStringLiteral("OK"));
}

TEST_F(LanguageFixture, DiscreteFrequencyText)
{
    struct Case {
        QString language;
        quint16 howMany, outOf;
        QString expected;
    };
    // "All" depends on the whole-number quotient being 1, so 3 of 2 qualifies, while 4 of 2 gives
    // 2 and is spelled out. Every language other than English gets the French wording here, as the
    // Deutsch rows show.
    const Case cases[] = {
        {QStringLiteral("English"), 0, 1, QStringLiteral("None")},
        {QStringLiteral("English"), 1, 1, QStringLiteral("All")},
        {QStringLiteral("English"), 2, 2, QStringLiteral("All")},
        {QStringLiteral("English"), 3, 2, QStringLiteral("All")}, // 3/2 is 1 in whole numbers
        {QStringLiteral("English"), 4, 2, QStringLiteral("4 out of 2")},
        {QStringLiteral("English"), 1, 2, QStringLiteral("1 out of 2")},
        {Francais, 0, 3, QStringLiteral("Aucun")},
        {Francais, 1, 3, QStringLiteral("1 sur 3")},
        {QStringLiteral("Deutsch"), 1, 1, QStringLiteral("Tous")},
        {QStringLiteral("Deutsch"), 1, 4, QStringLiteral("1 sur 4")},
    };
    for (const Case& c : cases) {
        LanguageHelper::setLanguage(c.language);
        EXPECT_EQ(DiscreteFrequency(c.howMany, c.outOf).ToString(), c.expected)
            << c.language.toStdString() << " " << c.howMany << "/" << c.outOf;
    }
}

TEST_F(LanguageFixture, DiscreteFrequencyHashAndIdentity)
{
    // The expected values fit 31 * howMany + outOf: 0 of 1 gives 1, 1 of 1 gives 32, and 1 of 5
    // gives 36.
    EXPECT_EQ(DiscreteFrequency(0, 1).GetHashCode(), 1);
    EXPECT_EQ(DiscreteFrequency(1, 1).GetHashCode(), 32);
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(DiscreteFrequency(1, static_cast<quint16>(n)).GetHashCode(), 31 + n);
}

TEST_F(LanguageFixture, DisplayValueItemKeepsTheTextOfItsConstruction)
{
    const DisplayValueItem<DiscreteFrequency> item(DiscreteFrequency(1, 3));
    EXPECT_EQ(item.DisplayText(), QStringLiteral("1 out of 3"));
    // For a frequency the item's value is its hash code, 31 * 1 + 3 = 34, and not one of its two
    // numbers.
    EXPECT_EQ(item.Value(), 34);
    LanguageHelper::setLanguage(Francais);
    EXPECT_EQ(item.DisplayText(), QStringLiteral("1 out of 3"));
    // An item built after the switch is in French, so the text is taken at construction and the
    // older item above is simply not refreshed.
    EXPECT_EQ(DisplayValueItem<DiscreteFrequency>(DiscreteFrequency(1, 3)).DisplayText(), QStringLiteral("1 sur 3"));

    const DisplayValueItem<int> number(-3);
    EXPECT_EQ(number.DisplayText(), QStringLiteral("-3"));
    EXPECT_EQ(number.Value(), -3);
}

TEST_F(LanguageFixture, TheThreeRulesForTextsBuiltInCode)
{
    // The rules differ only for a language that is neither of the two: the first falls back to
    // English, the second to French, and the strict one gives no text.
    struct Case {
        QString language;
        QString frenchIfFrancais;
        QString englishIfEnglish;
        std::optional<QString> strict;
    };
    const Case cases[] = {
        {QStringLiteral("English"), "en", "en", QString("en")},
        {Francais, "fr", "fr", QString("fr")},
        {QStringLiteral("Deutsch"), "en", "fr", std::nullopt},
        {QStringLiteral("english"), "en", "fr", std::nullopt},
        {QStringLiteral("FRAN\u00C7AIS"), "en", "fr", std::nullopt},
        {QString(), "en", "fr", std::nullopt},
    };
    for (const Case& c : cases) {
        LanguageHelper::setLanguage(c.language);
        EXPECT_EQ(LanguageHelper::FrenchIfFrancais("en", "fr"), c.frenchIfFrancais) << c.language.toStdString();
        EXPECT_EQ(LanguageHelper::EnglishIfEnglish("en", "fr"), c.englishIfEnglish) << c.language.toStdString();
        EXPECT_EQ(LanguageHelper::StrictText("en", "fr"), c.strict) << c.language.toStdString();
        // The same rules on a name given explicitly, whatever the current language.
        LanguageHelper::setLanguage(QStringLiteral("English"));
        // With English current, the overloads that take a name would give wrong answers for the
        // other rows if they looked at the global language instead of their argument.
        EXPECT_EQ(LanguageHelper::FrenchIfFrancais(c.language, "en", "fr"), c.frenchIfFrancais);
        EXPECT_EQ(LanguageHelper::EnglishIfEnglish(c.language, "en", "fr"), c.englishIfEnglish);
        EXPECT_EQ(LanguageHelper::StrictText(c.language, "en", "fr"), c.strict);
    }
}
