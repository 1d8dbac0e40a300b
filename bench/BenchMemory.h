#pragma once
// Peak memory, shared by the benchmarks that read files.
#include <QByteArray>
#include <QFile>
#include <cstring>

namespace Bench {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 where there is none.
inline long StatusKb(const char* key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

// Starts a new peak-memory measurement (Linux: resets VmHWM to the current RSS).
inline void ResetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace Bench
