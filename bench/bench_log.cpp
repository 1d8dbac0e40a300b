// The main window's log under a flood of lines from a model's output reader thread, and the same
// number of the same lines written on the UI thread itself. Prints the cost of a UI-thread line
// over that of a worker's line (wall clock per line, median of the iterations), and fails when
// the two did not put the same lines into the log.
#include "BenchMain.h"
#include "BenchPeers.h"
#include "KelvoMainForm.h"
#include "Trace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Both sides write this many lines, so that their costs per line compare like with like.
constexpr int Lines = 100000;

QString benchLine(int i) { return QStringLiteral("Year 2017 plot %1 basal area 27.35 m2/ha").arg(i); }

// The log holds the n lines in order; the first that differs is named in `why`.
bool logHolds(const QListWidget& log, int n, std::string& why)
{
    if (log.count() != n) {
        why = std::to_string(log.count()) + " lines in the log, not " + std::to_string(n);
        return false;
    }
    for (int i = 0; i < n; ++i)
        if (log.item(i)->text() != benchLine(i)) {
            why = "line " + std::to_string(i) + " is \"" + log.item(i)->text().toStdString() + "\"";
            return false;
        }
    return true;
}

// Nanoseconds per line of each iteration, for the ratio printed at the end.
std::vector<double> g_workerNs, g_uiNs;

// Lines written on a worker thread until all are in the log list. Counter "longest_ui_step_ms":
// the longest single turn of the event loop meanwhile (what a user would feel as a freeze).
void BM_LogLinesFromWorker(benchmark::State& state)
{
    QTemporaryDir exe;
    Kelvo::KelvoMainForm form(std::nullopt, Kelvo::KelvoMainFormSettings{exe.path(), exe.path()});
    form.show();
    QCoreApplication::processEvents();
    const int n = static_cast<int>(state.range(0));
    double longest = 0;
    g_workerNs.clear();
    for (auto _ : state) {
        form.findChild<QListWidget*>("lbLog")->clear();
        QCoreApplication::processEvents();
        QElapsedTimer all;
        all.start();
        std::thread worker([n] {
            for (int i = 0; i < n; ++i)
                Platform::Trace::WriteLine(benchLine(i));
        });
        QElapsedTimer step;
        while (form.findChild<QListWidget*>("lbLog")->count() < n) {
            step.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, static_cast<double>(step.nsecsElapsed()) / 1e6);
        }
        worker.join();
        QCoreApplication::processEvents();
        g_workerNs.push_back(static_cast<double>(all.nsecsElapsed()) / n);
        std::string why;
        if (!logHolds(*form.findChild<QListWidget*>("lbLog"), n, why)) {
            Bench::Mismatches().push_back("worker: " + why);
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["longest_ui_step_ms"] = longest;
    state.counters["ns_per_line"] = Bench::UpperMedian(g_workerNs);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LogLinesFromWorker)->Arg(Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same lines written on the UI thread itself, appended at once, then one turn of the event
// loop (where the list catches up with them), as the worker's lines are counted once in the list.
void BM_LogLinesOnUiThread(benchmark::State& state)
{
    QTemporaryDir exe;
    Kelvo::KelvoMainForm form(std::nullopt, Kelvo::KelvoMainFormSettings{exe.path(), exe.path()});
    form.show();
    QCoreApplication::processEvents();
    const int n = static_cast<int>(state.range(0));
    g_uiNs.clear();
    for (auto _ : state) {
        form.findChild<QListWidget*>("lbLog")->clear();
        QCoreApplication::processEvents();
        QElapsedTimer all;
        all.start();
        for (int i = 0; i < n; ++i)
            Platform::Trace::WriteLine(benchLine(i));
        QCoreApplication::processEvents();
        g_uiNs.push_back(static_cast<double>(all.nsecsElapsed()) / n);
        std::string why;
        if (!logHolds(*form.findChild<QListWidget*>("lbLog"), n, why)) {
            Bench::Mismatches().push_back("UI thread: " + why);
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["ns_per_line"] = Bench::UpperMedian(g_uiNs);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LogLinesOnUiThread)->Arg(Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    RunBenchmarksWithQt(argc, argv);
    const double worker = Bench::UpperMedian(g_workerNs), ui = Bench::UpperMedian(g_uiNs);
    if (worker > 0 && ui > 0)
        std::printf("UI-thread line / worker line, %d lines each: %.2f (%.0f ns / %.0f ns per line; goal: at most 5)\n",
                    Lines, ui / worker, ui, worker);
    return Bench::ReportMismatches();
}
