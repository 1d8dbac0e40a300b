#pragma once
// Peak memory and the pandas comparison, shared by the benchmarks that read model output.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>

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

// Runs bench/<script> FOLDER with a python3 that has pandas, once per iteration, taking the time
// and peak memory it prints ("seconds=... rows=... groups=... peak_kb=... base_kb=..."); skipped
// when pandas is not installed. `onIteration` is given each iteration's seconds.
inline void RunPandasScript(benchmark::State& state, const QString& script, const QString& folder,
                            const std::function<void(double)>& onIteration = {})
{
    const QString path = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/" + script;
    QString python;
    for (const QString& candidate : {QString("/usr/bin/python3"), QString("python3")}) {
        QProcess probe;
        probe.start(candidate, {"-c", "import pandas"});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty() || !QFile::exists(path)) {
        state.SkipWithError("pandas is not installed");
        for (auto _ : state) {
        }
        return;
    }
    double peakMb = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(python, {path, folder});
        p.waitForFinished(600000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const auto m = QRegularExpression("seconds=([0-9.]+) rows=(\\d+) groups=(\\d+) peak_kb=(\\d+) base_kb=(\\d+)").match(out);
        if (!m.hasMatch()) {
            state.SkipWithError(("pandas script failed: " + QString::fromUtf8(p.readAllStandardError())).toStdString().c_str());
            break;
        }
        state.SetIterationTime(m.captured(1).toDouble());
        if (onIteration)
            onIteration(m.captured(1).toDouble());
        peakMb = (m.captured(4).toDouble() - m.captured(5).toDouble()) / 1024.0;
        state.counters["rows"] = m.captured(2).toDouble();
        state.counters["groups"] = m.captured(3).toDouble();
    }
    state.counters["peak_MB"] = peakMb;
}

} // namespace Bench
