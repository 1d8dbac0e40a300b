#pragma once
#include <QLocale>
#include <QString>

namespace Platform::Number {

// Formats numbers the way the program's texts show them: rounding half away from zero,
// never "-0", the locale's decimal separator and no group separators.

// General format: at most `precision` significant digits, trailing zeros dropped, exponent
// notation ("E+XX", at least two exponent digits) when the exponent is below -4 or not below
// the precision. precision 15 is the default text of a double, 7 that of a float.
QString General(double value, int precision = 15, const QLocale& locale = QLocale());

// Fixed decimals, as the custom patterns "0", "0.0", "0.00": the value is first taken to 15
// significant digits, then rounded half away from zero to `decimals` places.
QString Fixed(double value, int decimals, const QLocale& locale = QLocale());

// A custom pattern made of '0' digits with an optional decimal point ("0", "0.00"); any other
// pattern is treated as general format.
QString Pattern(double value, const QString& pattern, const QLocale& locale = QLocale());

// Integer text (plain decimal, '-' sign).
QString Integer(long long value);

} // namespace Platform::Number
