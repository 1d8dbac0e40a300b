#pragma once
// Peers and programs that a benchmark starts as processes of their own: each prints one line of
// key=value pairs, which are checked against the program's own answer.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Bench {

// One run of a process: its wall time from start to exit, and what it printed as key=value.
struct ProcessRun {
    double wallSeconds = 0;
    std::map<QString, QString> values;
    QString error; // empty when the process ran and printed its line

    double number(const char* key) const
    {
        const auto it = values.find(QString::fromLatin1(key));
        return it == values.end() ? std::nan("") : it->second.toDouble();
    }
};

inline ProcessRun RunProcess(const QString& program, const QStringList& arguments)
{
    ProcessRun run;
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(program, arguments);
    if (!p.waitForStarted(60000)) {
        run.error = program + ": " + p.errorString();
        return run;
    }
    p.waitForFinished(600000);
    run.wallSeconds = double(timer.nsecsElapsed()) / 1e9;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        run.error = program + " failed: " + QString::fromUtf8(p.readAllStandardError()).trimmed();
        return run;
    }
    const QRegularExpression pair("([a-z_]+)=(\\S+)");
    for (auto it = pair.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        run.values[m.captured(1)] = m.captured(2);
    }
    if (run.values.empty())
        run.error = program + " printed nothing to read: " + out.trimmed();
    return run;
}

// A python3 that has pandas: Debian's first (a python3 earlier on PATH may lack it); empty when none has.
inline QString PandasPython()
{
    static const QString found = [] {
        for (const QString& candidate : {QString("/usr/bin/python3"), QString("python3")}) {
            QProcess probe;
            probe.start(candidate, {"-c", "import pandas"});
            if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

// What both sides must agree on.
struct Answer {
    double rows = 0;
    double groups = 0;
    double sumMean = 0;
    double sumStd = 0;
};

// Differences between two answers, one text each; none when they agree (counts exactly, sums
// within 1e-9 relative).
inline std::vector<std::string> Differences(const Answer& ours, const Answer& theirs)
{
    std::vector<std::string> found;
    const auto exact = [&](const char* what, double a, double b) {
        if (!(a == b))
            found.push_back(std::string(what) + ": " + std::to_string(a) + " against " + std::to_string(b));
    };
    const auto close = [&](const char* what, double a, double b) {
        if (!(std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b))))
            found.push_back(std::string(what) + ": " + std::to_string(a) + " against " + std::to_string(b));
    };
    exact("rows", ours.rows, theirs.rows);
    exact("groups", ours.groups, theirs.groups);
    close("sum of means", ours.sumMean, theirs.sumMean);
    close("sum of deviations", ours.sumStd, theirs.sumStd);
    return found;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The middle value, the upper of the two for an even count (what Median averages); 0 for none.
inline double UpperMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Seconds per figure ("polars process/0"), for the pairs printed at the end.
class Figures {
public:
    void Add(const std::string& name, double seconds) { m_seconds[name].push_back(seconds); }
    const std::vector<double>* Find(const std::string& name) const
    {
        const auto it = m_seconds.find(name);
        return it == m_seconds.end() || it->second.empty() ? nullptr : &it->second;
    }
    // "ours 72 ms (69-75) against polars's 120 ms (117-125): ratio 0.60"; false when a side is missing.
    bool PrintPair(const char* label, const std::string& ours, const std::string& theirs, const char* peer) const
    {
        const std::vector<double>* a = Find(ours);
        const std::vector<double>* b = Find(theirs);
        if (!a || !b)
            return false;
        std::printf("%s: %.0f ms (%.0f-%.0f) against %s's %.0f ms (%.0f-%.0f): ratio %.2f\n", label, Median(*a) * 1e3,
                    *std::min_element(a->begin(), a->end()) * 1e3, *std::max_element(a->begin(), a->end()) * 1e3,
                    peer, Median(*b) * 1e3, *std::min_element(b->begin(), b->end()) * 1e3,
                    *std::max_element(b->begin(), b->end()) * 1e3, Median(*a) / Median(*b));
        return true;
    }

private:
    std::map<std::string, std::vector<double>> m_seconds;
};

// Checks that failed, printed at the end; a benchmark with any exits non-zero.
inline std::vector<std::string>& Mismatches()
{
    static std::vector<std::string> list;
    return list;
}

// Prints the mismatches; the exit code of the benchmark.
inline int ReportMismatches()
{
    for (const std::string& m : Mismatches())
        std::fprintf(stderr, "MISMATCH: %s\n", m.c_str());
    if (!Mismatches().empty())
        std::fprintf(stderr, "%zu check(s) failed: the two sides did not compute the same\n", Mismatches().size());
    return Mismatches().empty() ? 0 : 1;
}

} // namespace Bench
