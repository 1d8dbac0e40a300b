#pragma once
#include <QFont>

namespace Helper::Detail {

// `base` at the given point size, bold or not: the controls' fonts differ from the default only so.
inline QFont SizedFont(const QFont& base, qreal points, bool bold = false)
{
    QFont font(base);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace Helper::Detail
