/*
 * Cuts a text into lines in one pass, copying each piece between line ends.
 */
#include "TextLines.h"

namespace Platform {

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Only a last line without a line end is left here; "a\n" leaves none.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace Platform
