#pragma once
#include <QDateTime>
#include <QString>

namespace Platform {

// The user's general date-and-time text: the locale's short date and long time, without a
// time-zone name (as a desktop shows "01/03/2017 17:45:12").
QString GeneralDateTime(const QDateTime& when);

} // namespace Platform
