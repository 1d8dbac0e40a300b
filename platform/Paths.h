#pragma once
#include <QString>

namespace Platform::Path {

// Joins like the Windows path API: an absolute (rooted) second part is returned unchanged,
// an empty first part gives the second part, and a separator is added only when needed.
QString Combine(const QString& first, const QString& second);

// A file, not a folder.
bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);

// Extension with its dot (".txt"), or "" when the file name has none.
QString GetExtension(const QString& path);
QString GetFileName(const QString& path);
QString GetFileNameWithoutExtension(const QString& path);
// The folder part, without a trailing separator ("" for a bare file name).
QString GetDirectoryName(const QString& path);
// Replaces the extension of the file name (extension given with or without its dot).
QString ChangeExtension(const QString& path, const QString& extension);
QString GetFullPath(const QString& path);

// True when the cleaned absolute path lies inside the folder (a path check, not a substring test).
bool IsInside(const QString& path, const QString& folder);

// True when `name` holds none of the characters Windows forbids in a file name (the control
// characters and " < > | : * ? \ /); "" is valid.
bool IsValidFileName(const QString& name);

// '\\' and '/' are both separators, as on Windows.
bool IsSeparator(QChar c);

} // namespace Platform::Path
