#pragma once
#include <QFont>
#include <QString>

class QGroupBox;
class QWidget;

namespace Helper::Detail {

// `base` at the given point size, bold or not: the controls' fonts differ from the default only so.
inline QFont SizedFont(const QFont& base, qreal points, bool bold = false)
{
    QFont font(base);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A group box that fills `control` edge to edge (through a vertical layout without margins).
QGroupBox* FillWithGroupBox(QWidget* control, const QString& objectName, const QString& text, const QFont& font);

} // namespace Helper::Detail
