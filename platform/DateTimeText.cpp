#include "DateTimeText.h"

#include <QLocale>

namespace Platform {
namespace {

// Removes the time-zone fields ("t") of a Qt time format, leaving quoted text alone.
QString withoutZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

} // namespace

QString GeneralDateTime(const QDateTime& when)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace Platform
