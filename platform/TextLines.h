#pragma once
#include <QString>
#include <QStringList>

namespace Platform {

// Splits a multi-line text the way the platform's string reader does: a line ends at CR LF,
// CR or LF, and a final line break does not start a further line ("" gives no line).
QStringList SplitLines(const QString& text);

} // namespace Platform
