#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <ostream>
#include <sys/resource.h>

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

// A full disk as this process sees it: while the object lives, a write that would make a file
// larger than `bytes` fails (EFBIG) instead of killing the process.
struct FileSizeLimit {
    struct rlimit saved {};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

// The names of the files in a folder (to see that a failed save left nothing behind).
inline QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

} // namespace TestUtil
