#pragma once
#include <QLocale>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Number {

// Reads numbers written in a locale: its decimal separator, its group separators (accepted
// anywhere in the integral digits once a digit has been seen), a leading sign and surrounding
// white space. The rules are looked up once, so that many fields can be read cheaply; the
// text may be given as UTF-8 bytes or as UTF-16.
class Parser {
public:
    explicit Parser(const QLocale& locale = QLocale());

    // A whole decimal number: optional sign and surrounding white space, ASCII digits only;
    // nullopt for anything else, a 32-bit overflow included.
    std::optional<int> ToInt32(std::string_view utf8) const;
    std::optional<int> ToInt32(QStringView text) const;

    // A floating-point number with optional decimal separator, group separators and exponent
    // ("1,5E-3"); nullopt for anything else and for a value too large for a double (a value too
    // small reads as 0).
    std::optional<double> ToDouble(std::string_view utf8) const;
    std::optional<double> ToDouble(QStringView text) const;

    // A number that a program wrote into a file: in the locale as ToDouble reads it, or, where
    // the locale cannot read it, a plain number with a decimal point as C writes it ("12.5",
    // "-1.5e3"). Where the locale groups with a point, a plain number whose points do not stand
    // between groups of three digits ("12.5") is that plain number; "1.234" stays 1234.
    std::optional<double> ToDoubleOrPlain(std::string_view utf8) const;

private:
    // length of a sign at p (0 when none); negative set when it is a minus
    size_t matchSign(std::string_view s, size_t p, bool& negative) const;
    size_t matchGroup(std::string_view s, size_t p) const;

    std::string m_decimal;
    std::string m_groups[3];
    int m_groupCount = 0;
    std::string m_minus;
    std::string m_plus;
    bool m_groupsWithPoint = false;
    bool m_writesPoint = false; // the locale's numbers may hold a point
};

// One-off conveniences in the current default locale.
std::optional<int> ParseInt32(QStringView text, const QLocale& locale = QLocale());
std::optional<double> ParseDouble(QStringView text, const QLocale& locale = QLocale());

} // namespace Platform::Number
