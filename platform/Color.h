#pragma once
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace Platform {

// A colour as the program's documents keep it: besides the ARGB value it remembers how it was
// made. A named colour (Black) and the same ARGB value built from components stay apart, and
// both survive a graph file unchanged, because the file stores exactly these four fields.
class Color {
public:
    // Bits of `state`.
    static constexpr std::int16_t StateKnownColorValid = 0x0001;
    static constexpr std::int16_t StateARGBValueValid = 0x0002;
    static constexpr std::int16_t StateNameValid = 0x0008;

    // Numbers of the known colours (the order of the platform's list; 0 = none).
    enum KnownColor : std::int16_t {
        NotKnown = 0,
        Transparent = 27,
        Black = 35,
        White = 164,
        FirstKnownColor = 1,
        LastKnownColor = 174,
    };

    // The empty colour: no value, no name.
    Color() = default;

    static Color FromArgb(int alpha, int red, int green, int blue);
    static Color FromArgb(int red, int green, int blue) { return FromArgb(255, red, green, blue); }
    static Color FromArgb(std::uint32_t argb);
    static Color FromQColor(const QColor& c) { return FromArgb(c.alpha(), c.red(), c.green(), c.blue()); }
    // kc must lie in FirstKnownColor..LastKnownColor; anything else gives the empty colour.
    static Color FromKnownColor(int knownColor);
    // A known colour's name (case-insensitive) gives that colour; any other name gives a named
    // colour without value (as the platform does).
    static Color FromName(const QString& name);
    // Exactly the four stored fields.
    static Color FromFields(std::optional<QString> name, std::int64_t value, std::int16_t knownColor,
                            std::int16_t state);

    bool IsEmpty() const { return m_state == 0; }
    bool IsKnownColor() const { return (m_state & StateKnownColorValid) != 0; }
    bool IsNamedColor() const { return (m_state & StateNameValid) != 0 || IsKnownColor(); }
    // The known colour's name, the given name, or the ARGB value in hex (as the platform shows it).
    QString Name() const;
    std::uint32_t ToArgb() const;
    QColor ToQColor() const;
    int A() const { return int((ToArgb() >> 24) & 0xFF); }
    int R() const { return int((ToArgb() >> 16) & 0xFF); }
    int G() const { return int((ToArgb() >> 8) & 0xFF); }
    int B() const { return int(ToArgb() & 0xFF); }

    // The stored fields.
    const std::optional<QString>& StoredName() const { return m_name; }
    std::int64_t StoredValue() const { return m_value; }
    std::int16_t StoredKnownColor() const { return m_knownColor; }
    std::int16_t StoredState() const { return m_state; }

    // Equal when all four fields are equal: named Black differs from ARGB 0,0,0.
    friend bool operator==(const Color& a, const Color& b)
    {
        return a.m_value == b.m_value && a.m_state == b.m_state && a.m_knownColor == b.m_knownColor
            && a.m_name == b.m_name;
    }

    static QString KnownColorName(int knownColor);
    static std::uint32_t KnownColorArgb(int knownColor);

private:
    std::optional<QString> m_name;
    std::int64_t m_value = 0;
    std::int16_t m_knownColor = 0;
    std::int16_t m_state = 0;
};

} // namespace Platform
