#include "NumberParse.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <climits>
#include <cstring>
#include <fast_float/fast_float.h>

namespace Platform::Number {
namespace {

// ASCII white space only: the space and the range from tab to carriage return. A no-break space is
// not skipped by this test.
bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An empty `what` never matches, so a sign or separator the locale lacks is not found everywhere
// with length 0. p must not exceed s.size(), because the subtraction is unsigned.
bool startsWithAt(std::string_view s, size_t p, const std::string& what)
{
    return !what.empty() && s.size() - p >= what.size() && std::memcmp(s.data() + p, what.data(), what.size()) == 0;
}

std::string utf8(const QString& s) { return s.toStdString(); }

// Whether the digits of a number before its exponent are all zeros.
bool zeroDigits(std::string_view number)
{
    // Tells a true zero such as "0.00e5" from "1e-400", which also reads as 0 but only because it
    // is too small.
    for (char c : number) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return false;
    }
    return true;
}

// A number as C writes it: optional sign, digits with a decimal point or without, an optional
// exponent, and surrounding white space; nothing else (no "inf", no group separators).
std::optional<double> plainNumber(std::string_view s)
{
    size_t p = 0;
    const size_t n = s.size();
    while (p < n && isWhite(s[p]))
        ++p;
    bool negative = false;
    if (p < n && (s[p] == '-' || s[p] == '+')) {
        negative = s[p] == '-';
        ++p;
    }
    if (p == n || !(isDigit(s[p]) || s[p] == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto res = fast_float::from_chars(s.data() + p, s.data() + n, value);
    if (res.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    size_t q = size_t(res.ptr - s.data());
    while (q < n && isWhite(s[q]))
        ++q;
    if (q != n)
        return std::nullopt;
    return negative ? -value : value;
}

// Whether every point of the integral digits stands between groups of three digits, as a
// locale that groups with a point writes them ("1.234", "12.345.678").
bool pointsGroupByThree(std::string_view s)
{
    size_t p = 0;
    while (p < s.size() && !isDigit(s[p]))
        ++p;
    size_t run = 0;
    bool grouped = false;
    for (; p < s.size(); ++p) {
        if (isDigit(s[p])) {
            ++run;
            continue;
        }
        if (s[p] != '.')
            break;
        if (run == 0 || run > 3 || (grouped && run != 3))
            return false;
        grouped = true;
        run = 0;
    }
    return !grouped || run == 3;
}

bool isSpaceLike(const QString& s)
{
    return s == QStringLiteral(" ") || s == QString(QChar(0x00A0)) || s == QString(QChar(0x202F));
}

} // namespace

Parser::Parser(const QLocale& locale)
    : m_decimal(utf8(locale.decimalPoint()))
    , m_minus(utf8(locale.negativeSign()))
    , m_plus(utf8(locale.positiveSign()))
    , m_groupsWithPoint(locale.groupSeparator() == QStringLiteral("."))
    , m_writesPoint(m_groupsWithPoint || m_decimal.find('.') != std::string::npos || m_minus.find('.') != std::string::npos
                    || m_plus.find('.') != std::string::npos)
{
    const QString group = locale.groupSeparator();
    if (isSpaceLike(group)) {
        // Locales that group with a space-like character are written with any of them.
        m_groups[0] = "\xC2\xA0";
        m_groups[1] = "\xE2\x80\xAF";
        m_groups[2] = " ";
        m_groupCount = 3;
    } else if (!group.isEmpty()) {
        m_groups[0] = utf8(group);
        m_groupCount = 1;
    }
}

// The locale's own signs are tried first, then ASCII '-' and '+', which every locale accepts.
// Without a sign `negative` is left untouched, so callers must initialise it to false.
size_t Parser::matchSign(std::string_view s, size_t p, bool& negative) const
{
    if (startsWithAt(s, p, m_minus)) {
        negative = true;
        return m_minus.size();
    }
    if (startsWithAt(s, p, m_plus)) {
        negative = false;
        return m_plus.size();
    }
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) {
        negative = s[p] == '-';
        return 1;
    }
    return 0;
}

size_t Parser::matchGroup(std::string_view s, size_t p) const
{
    for (int i = 0; i < m_groupCount; ++i)
        if (startsWithAt(s, p, m_groups[i]))
            return m_groups[i].size();
    return 0;
}

std::optional<int> Parser::ToInt32(std::string_view s) const
{
    size_t p = 0;
    const size_t n = s.size();
    while (p < n && isWhite(s[p]))
        ++p;
    bool negative = false;
    p += matchSign(s, p, negative);
    const size_t first = p;
    long long value = 0;
    while (p < n && isDigit(s[p])) {
        value = value * 10 + (s[p] - '0');
        // One more than INT_MAX is let through because the sign is applied later and -2147483648
        // is valid. Testing inside the loop also keeps a long run of digits from overflowing
        // `value`.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
        ++p;
    }
    // No digit after the sign: rejects empty text, "-" and "- 5".
    if (p == first)
        return std::nullopt;
    while (p < n && isWhite(s[p]))
        ++p;
    if (p != n)
        return std::nullopt;
    if (negative)
        value = -value;
    // Catches 2147483648 without a minus, which the loop let pass.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> Parser::ToDouble(std::string_view s) const
{
    size_t p = 0;
    const size_t n = s.size();
    while (p < n && isWhite(s[p]))
        ++p;
    bool negative = false;
    p += matchSign(s, p, negative);

    // Most fields are plain numbers with a one-byte decimal separator: read in place. Anything
    // the quick reading does not take whole (group separators, other signs, values beyond the
    // normal range, zeros written with other digits) goes the full way below.
    if (m_decimal.size() == 1 && p < n && (isDigit(s[p]) || s[p] == m_decimal[0])) {
        // Requiring a digit or separator first keeps out a second sign and words such as "inf" and
        // "nan", which fast_float would read.
        double value = 0.0;
        const auto res = fast_float::from_chars_advanced(
            s.data() + p, s.data() + n, value, fast_float::parse_options(fast_float::chars_format::general, m_decimal[0]));
        if (res.ec == std::errc()) {
            size_t q = size_t(res.ptr - s.data());
            while (q < n && isWhite(s[q]))
                ++q;
            // In an English locale "1,234.5" stops at the comma, so q != n and the full way takes
            // over. A zero from non-zero digits, or a value below DBL_MIN, is likewise left to it.
            if (q == n && std::isfinite(value) && (value == 0 ? zeroDigits(s.substr(p, size_t(res.ptr - s.data()) - p))
                                                             : std::fabs(value) >= DBL_MIN))
                return negative ? -value : value;
        }
    }

    // The number is copied in C form ("123.45e-6") for std::from_chars.
    char small[128];
    // Takes over only when the text outgrows `small`: the 129th character first copies the 128
    // before it. `len` counts the characters in either place.
    std::string large;
    size_t len = 0;
    auto put = [&](char c) {
        if (len < sizeof small) {
            small[len++] = c;
            return;
        }
        if (large.empty())
            large.assign(small, len);
        large.push_back(c);
        ++len;
    };

    bool digits = false;
    bool decimal = false;
    long long integralDigits = 0; // significant digits before the separator, for overflow
    bool leadingZeros = true;
    while (p < n) {
        const char c = s[p];
        if (isDigit(c)) {
            digits = true;
            if (!decimal) {
                if (c != '0')
                    leadingZeros = false;
                if (!leadingZeros)
                    ++integralDigits;
            }
            put(c);
            ++p;
            continue;
        }
        // Taken once only. In "1.2.3" the second point matches nothing, ends the loop and makes
        // the whole text fail as leftover.
        if (!decimal && startsWithAt(s, p, m_decimal)) {
            decimal = true;
            put('.');
            p += m_decimal.size();
            continue;
        }
        // Group separators are skipped without checking their spacing, so with a comma "1,2,34"
        // reads as 1234. They are not accepted before the first digit or after the decimal
        // separator.
        if (digits && !decimal) {
            if (const size_t g = matchGroup(s, p)) {
                p += g;
                continue;
            }
        }
        break;
    }
    if (!digits)
        return std::nullopt;

    long long exponent = 0;
    if (p < n && (s[p] == 'e' || s[p] == 'E')) {
        size_t q = p + 1;
        bool expNegative = false;
        // The exponent's sign follows the same locale rules; a plus is simply not copied.
        q += matchSign(s, q, expNegative);
        if (q < n && isDigit(s[q])) {
            put('e');
            if (expNegative)
                put('-');
            while (q < n && isDigit(s[q])) {
                // Stops growing once it reaches 100000, so it cannot overflow however many digits
                // follow. The copied text still receives them all.
                if (exponent < 100000)
                    exponent = exponent * 10 + (s[q] - '0');
                put(s[q]);
                ++q;
            }
            if (expNegative)
                exponent = -exponent;
            p = q;
        }
        // an 'E' without digits is not part of the number, and is then left over below
    }
    while (p < n && isWhite(s[p]))
        ++p;
    if (p != n)
        return std::nullopt;

    const char* begin = large.empty() ? small : large.data();
    double value = 0.0;
    const auto res = std::from_chars(begin, begin + len, value);
    if (res.ec == std::errc::result_out_of_range) {
        // The error code does not say in which direction the range was left, so the size is
        // estimated: "1e400" gives 1 + 400 > 0, too large, while "1e-400" gives 1 - 400 < 0, too
        // small.
        if (integralDigits + exponent > 0)
            return std::nullopt; // too large for a double
        value = 0.0;             // too small: reads as zero
    } else if (res.ec != std::errc() || res.ptr != begin + len) {
        return std::nullopt;
    }
    // The sign is applied last, so "-0" yields negative zero.
    return negative ? -value : value;
}

std::optional<double> Parser::ToDoubleOrPlain(std::string_view s) const
{
    // A locale that writes no point reads no field with one: such a field is plain or nothing.
    if (!m_writesPoint && s.find('.') != std::string_view::npos)
        return plainNumber(s);
    const std::optional<double> inLocale = ToDouble(s);
    if (inLocale && (!m_groupsWithPoint || s.find('.') == std::string_view::npos || pointsGroupByThree(s)))
        return inLocale;
    if (const std::optional<double> plain = plainNumber(s))
        return plain;
    return inLocale;
}

// The named byte array must stay alive during the call, since the view only points into it.
std::optional<int> Parser::ToInt32(QStringView text) const
{
    const QByteArray bytes = text.toUtf8();
    return ToInt32(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::optional<double> Parser::ToDouble(QStringView text) const
{
    const QByteArray bytes = text.toUtf8();
    return ToDouble(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Looks up the locale's symbols anew each time; for many fields, keep one Parser.
std::optional<int> ParseInt32(QStringView text, const QLocale& locale) { return Parser(locale).ToInt32(text); }

std::optional<double> ParseDouble(QStringView text, const QLocale& locale) { return Parser(locale).ToDouble(text); }

} // namespace Platform::Number
