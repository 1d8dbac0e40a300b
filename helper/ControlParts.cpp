/*
 * Puts a titled group box into a control under a layout that keeps it stretched; the control, as
 * parent, owns both box and layout.
 */
#include "ControlParts.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace Helper::Detail {

QGroupBox* FillWithGroupBox(QWidget* control, const QString& objectName, const QString& text, const QFont& font)
{
    auto* box = new QGroupBox(text, control);
    box->setObjectName(objectName);
    box->setFont(font);
    auto* outer = new QVBoxLayout(control);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    return box;
}

} // namespace Helper::Detail
