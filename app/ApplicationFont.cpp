#include "ApplicationFont.h"

#include <QApplication>
#include <QFont>

namespace Kelvo {

void SetApplicationFont()
{
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

} // namespace Kelvo
