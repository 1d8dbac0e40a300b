/*
 * Text is turned into numbers under given locales and compared with tables of wanted results. Each
 * table row builds its own Parser, and a refused text is an empty optional, so refusals stand
 * beside values in the same tables. The strict locale reading, the reading that falls back to a
 * decimal point and the whole-number reading are checked apart. A seeded random run then compares
 * the strict reading with std::from_chars. One test changes the default QLocale, which the whole
 * process shares, and puts it back before it ends.
 */
#include "NumberParse.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

using Platform::Number::Parser;

namespace {
// A refusal is not the same as zero: "1e400" must give this empty optional, while "1e-400" must
// give 0.0.
const std::optional<double> no;

// A text read as a number in one locale, and the number it must give (none: no number).
struct LocaleCase {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* text;
    std::optional<double> want;
};

// Presence is compared first and the values only when both sides have one, so an unexpected
// refusal is reported instead of reading an empty optional. EXPECT_DOUBLE_EQ lets a few units in
// the last place pass; bit-close reading is left to the random test at the end.
void expectRead(const LocaleCase& c, const std::optional<double>& got)
{
    const std::string where = QLocale(c.language, c.territory).name().toStdString();
    EXPECT_EQ(got.has_value(), c.want.has_value()) << c.text << " in " << where;
    if (got && c.want) {
        EXPECT_DOUBLE_EQ(*got, *c.want) << c.text << " in " << where;
    }
}
} // namespace

TEST(NumberParse, DoublesByTheLocaleRules)
{
    // Group separators need not stand at every third digit: "1,234,5.25" loses both commas and
    // gives 12345.25. A comma with no digit before it, or one after the decimal point, refuses the
    // whole text. Digits may be missing on one side of the point, as in "+.5" and "5.", but not on
    // both.
    const LocaleCase cases[] = {
        // point decimal, comma group: the group separator is skipped in the integral digits
        {QLocale::English, QLocale::UnitedStates, "1.5", 1.5},
        {QLocale::English, QLocale::UnitedStates, "1,5", 15.0},
        {QLocale::English, QLocale::UnitedStates, "1,234,5.25", 12345.25},
        {QLocale::English, QLocale::UnitedStates, ",5", no},
        {QLocale::English, QLocale::UnitedStates, "1.5,0", no},
        {QLocale::English, QLocale::UnitedStates, "  -2.5e3 ", -2500.0},
        {QLocale::English, QLocale::UnitedStates, "+.5", 0.5},
        {QLocale::English, QLocale::UnitedStates, "5.", 5.0},
        {QLocale::English, QLocale::UnitedStates, "1E-2", 0.01},
        {QLocale::English, QLocale::UnitedStates, "1e+2", 100.0},
        {QLocale::English, QLocale::UnitedStates, "1e", no},
        {QLocale::English, QLocale::UnitedStates, "e5", no},
        {QLocale::English, QLocale::UnitedStates, ".", no},
        {QLocale::English, QLocale::UnitedStates, "", no},
        {QLocale::English, QLocale::UnitedStates, "-", no},
        {QLocale::English, QLocale::UnitedStates, "1.2.3", no},
        {QLocale::English, QLocale::UnitedStates, "abc", no},
        {QLocale::English, QLocale::UnitedStates, "12abc", no},
        {QLocale::English, QLocale::UnitedStates, "nan", no},
        {QLocale::English, QLocale::UnitedStates, "inf", no},
        {QLocale::English, QLocale::UnitedStates, "0x10", no},
        {QLocale::English, QLocale::UnitedStates, "1e400", no},
        {QLocale::English, QLocale::UnitedStates, "1e-400", 0.0},
        {QLocale::English, QLocale::UnitedStates, "123456789012345678901234567890", 1.2345678901234568e29},
        // comma decimal, space-like group: "1.5" is no number
        {QLocale::French, QLocale::France, "1,5", 1.5},
        {QLocale::French, QLocale::France, "1.5", no},
        {QLocale::French, QLocale::France, "-0,25", -0.25},
        {QLocale::French, QLocale::France, "1\u202F000,5", 1000.5},
        {QLocale::French, QLocale::France, "1\u00A0000", 1000.0},
        // comma decimal, point group
        {QLocale::German, QLocale::Germany, "1.5", 15.0},
        {QLocale::German, QLocale::Germany, "1,5", 1.5},
    };
    for (const LocaleCase& c : cases) {
        const Parser parser(QLocale(c.language, c.territory));
        // The French rows hold U+202F and U+00A0, which take several bytes in UTF-8, so the text
        // is decoded before it is viewed as UTF-16.
        const QString text = QString::fromUtf8(c.text);
        expectRead(c, parser.ToDouble(QStringView(text)));
    }
}

// The locale's answer is not simply taken first: strict German reading makes 15 of "1.5", yet here
// "12.5" must give 12.5, because one digit after the point is no group of three. "1.234" does fit
// and gives 1234. In French the same text is no locale number, so the fallback gives 1.234. Mixing
// both forms, as in "1 234.5", is refused.
TEST(NumberParse, FileNumbersInTheLocaleOrWithADecimalPoint)
{
    // What a program writes into a file: the user's locale first; where the locale cannot read
    // the field, a plain number with a decimal point.
    const LocaleCase cases[] = {
        {QLocale::French, QLocale::France, "12.5", 12.5},
        {QLocale::French, QLocale::France, "12,5", 12.5},
        {QLocale::French, QLocale::France, "1.234", 1.234},
        {QLocale::French, QLocale::France, "1 234,5", 1234.5},
        {QLocale::French, QLocale::France, "1\u202F234,5", 1234.5},
        {QLocale::French, QLocale::France, " -2.5e3 ", -2500.0},
        {QLocale::French, QLocale::France, ".5", 0.5},
        {QLocale::French, QLocale::France, "1.2.3", no},
        {QLocale::French, QLocale::France, "1 234.5", no},
        {QLocale::French, QLocale::France, "inf", no},
        {QLocale::French, QLocale::France, "nan", no},
        {QLocale::French, QLocale::France, "abc", no},
        {QLocale::French, QLocale::France, "***", no},
        // a point between groups of three digits is the locale's group separator
        {QLocale::German, QLocale::Germany, "12.5", 12.5},
        {QLocale::German, QLocale::Germany, "12,5", 12.5},
        {QLocale::German, QLocale::Germany, "1.234", 1234.0},
        {QLocale::German, QLocale::Germany, "12.345.678", 12345678.0},
        {QLocale::German, QLocale::Germany, "1.000,25", 1000.25},
        {QLocale::German, QLocale::Germany, "-0.25", -0.25},
        {QLocale::German, QLocale::Germany, "1.5e3", 1500.0},
        {QLocale::German, QLocale::Germany, "1 234,5", no},
        // a point locale reads as before
        {QLocale::English, QLocale::UnitedStates, "12.5", 12.5},
        {QLocale::English, QLocale::UnitedStates, "1,5", 15.0},
        {QLocale::English, QLocale::UnitedStates, "12,5.5", 125.5},
        {QLocale::English, QLocale::UnitedStates, "1 234,5", no},
    };
    for (const LocaleCase& c : cases) {
        const Parser parser(QLocale(c.language, c.territory));
        expectRead(c, parser.ToDoubleOrPlain(c.text));
    }
}

TEST(NumberParse, WholeNumbersOnly)
{
    const Parser parser{QLocale(QLocale::English, QLocale::UnitedStates)};
    struct Case {
        const char* text;
        std::optional<int> want;
    };
    // Both ends of the int range must read, and 2147483648, one past the top, must be refused
    // rather than wrapped. The lowest value is written as a subtraction because 2147483648 does
    // not fit an int, so its negation would have a wider type.
    const Case cases[] = {
        {"2000", 2000},  {" -5 ", -5},       {"+7", 7},         {"0", 0},
        {"2000.0", {}},  {"2,000", {}},      {"1e3", {}},       {"", {}},
        {"-", {}},       {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", {}}, {"99999999999999999999", {}}, {"12a", {}},
    };
    for (const Case& c : cases) {
        const auto got = parser.ToInt32(std::string_view(c.text));
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(NumberParse, DefaultLocaleIsTheCurrentOne)
{
    // A default-constructed QLocale takes the current default, which makes this the value to
    // restore.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(Platform::Number::ParseDouble(u"2,5"), std::optional<double>(2.5));
    // ParseDouble is the strict reading: with French as the default, a decimal point is refused
    // and no plain form is tried.
    EXPECT_EQ(Platform::Number::ParseDouble(u"2.5"), no);
    QLocale::setDefault(saved);
    // The explicit locale decides here, whatever the default is.
    EXPECT_EQ(Platform::Number::ParseDouble(u"2.5", QLocale::c()), std::optional<double>(2.5));
}

TEST(NumberParse, ManyWrittenNumbersReadBackExactly)
{
    // Numbers as programs write them, in the C form and with each locale's separator: each
    // must read back as the nearest double, whatever path the reading takes.
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    // An exponent of -320 reaches below the normal range of a double, and 308 cannot overflow
    // because the mantissa stays within 1 in size. Up to 17 digits are written; with few digits
    // the text is no longer exactly v, so the wanted value must come from the text.
    std::uniform_int_distribution<int> exponent(-320, 308), digits(0, 17), form(0, 3);
    const std::pair<QLocale, char> locales[] = {{QLocale(QLocale::English, QLocale::UnitedStates), '.'},
                                                {QLocale(QLocale::French, QLocale::France), ','},
                                                {QLocale(QLocale::German, QLocale::Germany), ','}};
    for (const auto& [locale, separator] : locales) {
        const Parser parser(locale);
        for (int i = 0; i < 20000; ++i) {
            const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
            char text[64];
            // The last form writes an int between blanks. Its fmod by 1e9 keeps the value inside
            // the int range, where the conversion is defined.
            const int f = form(rng);
            const int d = digits(rng);
            if (f == 0)
                std::snprintf(text, sizeof text, "%.*g", d, v);
            else if (f == 1)
                std::snprintf(text, sizeof text, "%.*e", d, v);
            else if (f == 2)
                std::snprintf(text, sizeof text, "%.*f", d, std::fmod(v, 1e6));
            else
                std::snprintf(text, sizeof text, " %d ", int(std::fmod(v, 1e9)));
            double expected = 0;
            // std::from_chars skips no blanks and knows no locale, so it gets a trimmed copy in
            // the C form.
            std::string c(text);
            c.erase(0, c.find_first_not_of(' '));
            c.erase(c.find_last_not_of(' ') + 1);
            const auto res = std::from_chars(c.data(), c.data() + c.size(), expected);
            // The same error code stands for too large and too small. Values here stay at about
            // 1e308 or below, so it can only mean too small.
            if (res.ec == std::errc::result_out_of_range)
                expected = 0; // too small: reads as zero
            // Just the decimal point is exchanged: "-1.5e+02" becomes "-1,5e+02" for French and
            // German. No group separators are written.
            std::string written(text);
            for (char& ch : written)
                if (ch == '.')
                    ch = separator;
            const auto got = parser.ToDouble(std::string_view(written));
            // An ASSERT stops at the first bad text of up to 60000 and guards the dereference that
            // follows.
            ASSERT_TRUE(got.has_value()) << written;
            ASSERT_EQ(*got, expected) << written;
        }
    }
}
