// The main window's log under a flood of lines from a model's output reader thread.
#include "BenchMain.h"
#include "KelvoMainForm.h"
#include "Trace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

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
    for (auto _ : state) {
        form.lbLog->clear();
        std::thread worker([n] {
            for (int i = 0; i < n; ++i)
                Platform::Trace::WriteLine(QStringLiteral("Year 2017 plot %1 basal area 27.35 m2/ha").arg(i));
        });
        QElapsedTimer step;
        while (form.lbLog->count() < n) {
            step.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, static_cast<double>(step.nsecsElapsed()) / 1e6);
        }
        worker.join();
        QCoreApplication::processEvents();
    }
    state.counters["longest_ui_step_ms"] = longest;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LogLinesFromWorker)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Lines written on the UI thread itself, appended at once.
void BM_LogLinesOnUiThread(benchmark::State& state)
{
    QTemporaryDir exe;
    Kelvo::KelvoMainForm form(std::nullopt, Kelvo::KelvoMainFormSettings{exe.path(), exe.path()});
    form.show();
    QCoreApplication::processEvents();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        form.lbLog->clear();
        for (int i = 0; i < n; ++i)
            Platform::Trace::WriteLine(QStringLiteral("line %1").arg(i));
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LogLinesOnUiThread)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
