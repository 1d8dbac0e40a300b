// Start-up to the main window on the screen (programs/startup_program.cpp), compared with an
// empty Qt main window with a menu and a list (peers/startup_peer.cpp) in the same run, the two
// started in turn. Each start is a new process; both show their window on the offscreen platform
// and leave as soon as it is exposed.
#include "BenchPeers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Measures process start-up from the outside. The benchmark process starts a child per iteration,
// waits for it to exit and reports the wall time as manual time; the child is either this same
// binary, called with --start-program, or the peer. Each run also goes into a shared pair of
// vectors, from which main prints medians and their ratio once the benchmarks have finished. A
// child reports success only through exit status 0.
extern char** environ;

namespace {

std::string programPath;
// Seconds per successful start: index 0 is the program, index 1 the empty window.
std::vector<double> timesOf[2];

// Wall time of one start of `path` with `args` in `folder`.
double startOnce(const std::string& path, const std::vector<std::string>& args, const QString& folder)
{
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const QByteArray old = QDir::currentPath().toLocal8Bit();
    // The child inherits the working folder, so `path` must be absolute to be found after this
    // change. Both folder changes lie outside the timed span.
    if (chdir(folder.toLocal8Bit().constData()) != 0)
        return -1;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    int status = 0;
    if (rc == 0)
        waitpid(pid, &status, 0);
    const auto t1 = std::chrono::steady_clock::now();
    if (chdir(old.constData()) != 0)
        return -1;
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: spawn %d, status %d\n", path.c_str(), rc, status);
        return -1;
    }
    return std::chrono::duration<double>(t1 - t0).count();
}

// The folder the program starts in: its label files, as scripts/run lays them out.
const QTemporaryDir& runFolder()
{
    // One folder serves all starts and is removed when the benchmark process exits; the label
    // files are copied on the first call only.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const QString resources = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/../resources/";
        for (const char* name : {"Interface.lng", "Species.lng"})
            QFile::copy(resources + name, dir.filePath(name));
    }
    return dir;
}

// Programs built beside this one.
std::string besideThis(const char* name)
{
    return QFileInfo(QString::fromStdString(programPath)).absolutePath().toStdString() + "/" + name;
}

// The program and the empty window start in turn, first one then the other, so that the
// machine's load moves both alike; an iteration's time is the program's start.
void BM_StartMainWindowBesideEmptyQtMainWindow(benchmark::State& state)
{
    const std::string paths[2] = {besideThis("startup_program"), besideThis("startup_peer")};
    for (const std::string& path : paths) {
        if (access(path.c_str(), X_OK) != 0) {
            state.SkipWithError((path + " is not built").c_str());
            for (auto _ : state) {
            }
            return;
        }
    }
    int first = 0;
    for (auto _ : state) {
        double s[2];
        for (const int which : {first, 1 - first})
            s[which] = startOnce(paths[which], {}, runFolder().path());
        first = 1 - first;
        if (s[0] < 0 || s[1] < 0) {
            state.SkipWithError("a start failed or stopped at a dialog");
            break;
        }
        state.SetIterationTime(s[0]);
        for (const int which : {0, 1})
            timesOf[which].push_back(s[which]);
    }
    state.counters["empty_window_ms"] = Bench::Median(timesOf[1]) * 1e3;
}

} // namespace

BENCHMARK(BM_StartMainWindowBesideEmptyQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(31)->UseManualTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    programPath = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& t : timesOf)
        std::sort(t.begin(), t.end());
    if (!timesOf[0].empty() && !timesOf[1].empty())
        std::printf("start-up: %.1f ms (%.1f-%.1f) against the empty window's %.1f ms (%.1f-%.1f): ratio %.2f\n",
                    Bench::Median(timesOf[0]) * 1e3, timesOf[0].front() * 1e3, timesOf[0].back() * 1e3,
                    Bench::Median(timesOf[1]) * 1e3, timesOf[1].front() * 1e3, timesOf[1].back() * 1e3,
                    Bench::Median(timesOf[0]) / Bench::Median(timesOf[1]));
    return 0;
}
