/*
 * Turns doubles into text in two stages: toDigits reduces the value to a sign, a string of
 * significant digits and a power of ten, and General or Fixed then lays those characters out as
 * text. Rounding to the requested decimals in Fixed happens on the digit string, not on the
 * double. Pattern only chooses between those two, and Integer bypasses them. Nothing is kept
 * between calls, and the locale supplies the decimal separator alone.
 */
#include "NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Platform::Number {
namespace {

struct Digits {
    // Set for -0.0 too, so the formatters decide themselves whether a minus is shown.
    bool negative = false;
    std::string digits; // significant digits, no leading zeros (empty for zero)
    // For example, 1234.5 gives digits "12345" and exponent 3.
    int exponent = 0;   // value = 0.d1d2d3... x 10^(exponent+1), i.e. d1 is at 10^exponent
};

// The value to `sig` significant digits (correctly rounded by the C library, then trailing
// zeros dropped).
Digits toDigits(double value, int sig)
{
    Digits d;
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    char buf[64];
    // "%e" prints one digit before the point, hence sig - 1: 1234.5 with sig 15 prints as
    // "1.23450000000000e+03".
    std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(value));
    std::string s(buf);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    d.exponent = std::stoi(s.substr(e + 1));
    // Picking out digits skips the decimal point, whichever character the C library's locale uses
    // for it.
    for (char c : mant)
        if (c >= '0' && c <= '9')
            d.digits += c;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.exponent = 0;
    return d;
}

QString sep(const QLocale& locale) { return locale.decimalPoint(); }

} // namespace

QString General(double value, int precision, const QLocale& locale)
{
    // NaN and infinities must leave before toDigits, whose std::stoi would throw on text without
    // an exponent.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (precision <= 0)
        precision = 15;
    Digits d = toDigits(value, precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    const int n = static_cast<int>(d.digits.size());
    // With precision 15, 0.0001 (exponent -4) stays plain while 0.00001 becomes "1E-05", and 1e15
    // becomes "1E+15".
    if (d.exponent >= -4 && d.exponent < precision) {
        if (d.exponent < 0) {
            // 0.00123 has exponent -3, so two zeros go between the separator and "123".
            out += QStringLiteral("0") + sep(locale) + QString(-d.exponent - 1, QLatin1Char('0'))
                + QString::fromStdString(d.digits);
        } else if (n <= d.exponent + 1) {
            // Restores the zeros toDigits dropped: 1200 is "12" with exponent 3, so 3 + 1 - 2 = 2
            // zeros follow.
            out += QString::fromStdString(d.digits) + QString(d.exponent + 1 - n, QLatin1Char('0'));
        } else {
            out += QString::fromStdString(d.digits.substr(0, d.exponent + 1)) + sep(locale)
                + QString::fromStdString(d.digits.substr(d.exponent + 1));
        }
        return out;
    }
    out += QChar(QLatin1Char(d.digits[0]));
    if (n > 1)
        out += sep(locale) + QString::fromStdString(d.digits.substr(1));
    out += QString::fromLatin1(d.exponent < 0 ? "E-" : "E+");
    QString ex = QString::number(std::abs(d.exponent));
    if (ex.size() < 2)
        ex.prepend(QLatin1Char('0'));
    return out + ex;
}

QString Fixed(double value, int decimals, const QLocale& locale)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (decimals < 0)
        decimals = 0;
    // Taking 15 digits first hides the binary error: 2.675 is stored slightly lower, but becomes
    // "2675" and so rounds to 2.68 at two decimals.
    Digits d = toDigits(value, 15);
    // Place the digits on a fixed grid: integer part and `decimals` fraction digits.
    std::string intPart, frac;
    if (!d.digits.empty()) {
        const int point = d.exponent + 1; // digits before the decimal point
        std::string all = d.digits;
        if (point <= 0) {
            intPart = "0";
            // 0.05 has exponent -2 and point -1, so one zero precedes the "5".
            frac = std::string(-point, '0') + all;
        } else if (static_cast<int>(all.size()) <= point) {
            intPart = all + std::string(point - all.size(), '0');
        } else {
            intPart = all.substr(0, point);
            frac = all.substr(point);
        }
    } else {
        intPart = "0";
    }
    // Must be read before the resize below cuts off the deciding digit. The sign is held apart, so
    // rounding up here means away from zero.
    bool roundUp = static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5';
    frac.resize(decimals, '0');
    if (roundUp) {
        std::string num = intPart + frac;
        int i = static_cast<int>(num.size()) - 1;
        // Carries leftwards through nines: 9.99 at one decimal gives "99", which turns to "00" and
        // then gains a leading 1, making "10.0".
        while (i >= 0) {
            if (num[i] == '9') {
                num[i] = '0';
                --i;
            } else {
                ++num[i];
                break;
            }
        }
        if (i < 0)
            num.insert(num.begin(), '1');
        // Split from the right, since the carry may have lengthened the integer part.
        intPart = num.substr(0, num.size() - decimals);
        frac = num.substr(num.size() - decimals);
    }
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    // Checked after rounding, so -0.004 at two decimals gives "0.00" without a minus.
    const bool allZero = intPart == "0" && frac.find_first_not_of('0') == std::string::npos;
    QString out = (d.negative && !allZero) ? QStringLiteral("-") : QString();
    out += QString::fromStdString(intPart);
    if (decimals > 0)
        out += sep(locale) + QString::fromStdString(frac);
    return out;
}

QString Pattern(double value, const QString& pattern, const QLocale& locale)
{
    static const QString digitsOnly = QStringLiteral("0");
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    const QString head = dot < 0 ? pattern : pattern.left(dot);
    const QString tail = dot < 0 ? QString() : pattern.mid(dot + 1);
    auto zeros = [](const QString& s) {
        for (QChar c : s)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    };
    // A pattern with no zero before the point (".00") or with a second point ("0.0.0") ends up
    // here as well.
    if (head.isEmpty() || !zeros(head) || !zeros(tail))
        return General(value, 15, locale);
    return Fixed(value, static_cast<int>(tail.size()), locale);
}

QString Integer(long long value) { return QString::number(value); }

} // namespace Platform::Number
