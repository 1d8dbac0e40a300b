/*
 * Takes path texts apart, joins them and tests them, with both slashes as separators on every
 * platform. The functions that split a path or swap its extension share one search for where the
 * file name starts, and work on the text alone. The existence tests ask the file system, while the
 * full-path and containment functions first make a path absolute and clean it. Nothing is kept
 * between calls.
 */
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace Platform::Path {

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

namespace {
bool isRooted(const QString& p)
{
    if (p.isEmpty())
        return false;
    if (IsSeparator(p[0]))
        return true;
    // A drive letter is enough: "C:x" counts as rooted too, so Combine returns it without the
    // first part.
    return p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter();
}

qsizetype fileNameStart(const QString& path)
{
    // A colon ends the folder part only at index 1, after a drive letter: "C:a.txt" gives 2, the
    // start of "a.txt".
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i]) || (i == 1 && path[i] == QLatin1Char(':')))
            return i + 1;
    return 0;
}
} // namespace

QString Combine(const QString& first, const QString& second)
{
    if (second.isEmpty())
        return first;
    if (first.isEmpty() || isRooted(second))
        return second;
    if (IsSeparator(first.back()) || first.back() == QLatin1Char(':'))
        return first + second;
    return first + QDir::separator() + second;
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QString GetFileName(const QString& path) { return path.mid(fileNameStart(path)); }

QString GetExtension(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end is no extension, so "a." gives "", while ".profile" is all extension.
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot);
}

QString GetFileNameWithoutExtension(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString GetDirectoryName(const QString& path)
{
    qsizetype start = fileNameStart(path);
    if (start == 0)
        return QString();
    qsizetype end = start - 1;
    // keep the root separator itself ("/x" -> "/")
    if (end == 0 && IsSeparator(path[0]))
        return path.left(1);
    return path.left(end);
}

QString ChangeExtension(const QString& path, const QString& extension)
{
    const qsizetype start = fileNameStart(path);
    const QString name = path.mid(start);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is sought in the name alone, so a dotted folder stays whole: "v1.2/readme" with
    // "txt" becomes "v1.2/readme.txt".
    const QString stem = path.left(start) + (dot < 0 ? name : name.left(dot));
    if (extension.isEmpty())
        return stem;
    return extension.startsWith(QLatin1Char('.')) ? stem + extension : stem + QLatin1Char('.') + extension;
}

QString GetFullPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Without the closing slash "/data2/x" would pass as inside "/data". With it, the folder
    // itself does not count as inside.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
#ifdef Q_OS_WIN
    return p.startsWith(f, Qt::CaseInsensitive);
#else
    return p.startsWith(f);
#endif
}

bool IsValidFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\"<>|:*?\\/");
    for (const QChar c : name)
        if (c.unicode() < 32 || forbidden.contains(c))
            return false;
    return true;
}

} // namespace Platform::Path
