#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

namespace TestUtil {

inline QString fixture(const QString& name) { return QStringLiteral(BRANTIX_FIXTURES_DIR "/") + name; }
inline QString fakeProgram(const QString& name) { return QStringLiteral(BRANTIX_FAKE_BIN_DIR "/") + name; }

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Changes the current folder for the lifetime of the object.
struct ScopedCurrentDir {
    QString saved = QDir::currentPath();
    explicit ScopedCurrentDir(const QString& dir) { QDir::setCurrent(dir); }
    ~ScopedCurrentDir() { QDir::setCurrent(saved); }
};

} // namespace TestUtil
