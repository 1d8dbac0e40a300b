// A model that writes 100,000 console lines as fast as it can, run from the main window's
// Simulation menu: how fast the lines reach the log list, whether they arrive whole and in
// order, and the longest the event loop went without turning meanwhile.
#include "BenchMain.h"
#include "Dialogs.h"
#include "KelvoMainForm.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr long Lines = 100000;

// Answers every question with "cancel" so that nothing waits for a user.
class SilentDialogs : public Platform::Dialogs {
public:
    Result MessageBox(QWidget*, const QString& text, const QString&, Buttons, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Result::OK;
    }
    FileAnswer OpenFile(QWidget*, const FileRequest&, bool) override { return {}; }
    FileAnswer SaveFile(QWidget*, const FileRequest&) override { return {}; }
    QString BrowseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    bool Print(QWidget*, QPrinter&) override { return false; }
    bool PageSetup(QWidget*, QPrinter&) override { return false; }
    void PrintPreview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
    int Exec(QDialog&) override { return 0; }
};

void BM_ModelConsoleToLog(benchmark::State& state)
{
    SilentDialogs dialogs;
    Platform::Dialogs::SetInstance(&dialogs);
    QTemporaryDir exe, ws;
    QDir(ws.path()).mkpath(QStringLiteral("bench_results"));
    double maxGapMs = 0;
    bool inOrder = true;
    for (auto _ : state) {
        Kelvo::KelvoMainForm form(std::nullopt, Kelvo::KelvoMainFormSettings{exe.path(), exe.path()});
        form.KelvoMainForm_Load();
        form.show();
        form.setWorkplacePath(ws.path());
        form.project().replace(ws.path(), QStringLiteral("bench.pro"),
                               {QStringLiteral("S1"), QCoreApplication::applicationFilePath(), QString(), QString(),
                                QString()},
                               {});
        form.findChild<QAction*>("startToolStripMenuItem")->setEnabled(true);
        const int before = form.findChild<QListWidget*>("lbLog")->count();

        QElapsedTimer gap;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, gap.nsecsElapsed() / 1e6);
            gap.restart();
        });
        gap.start();
        ticker.start();
        form.findChild<QAction*>("startToolStripMenuItem")->trigger();
        while (!form.findChild<QAction*>("startToolStripMenuItem")->isEnabled())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ticker.stop();

        // the model's lines sit between the two lines of the start and the finish line
        const int first = before + 3;
        for (long k = 0; k < Lines && inOrder; ++k) {
            QListWidgetItem* item = form.findChild<QListWidget*>("lbLog")->item(first + int(k));
            inOrder = item && item->text() == QStringLiteral("line %1").arg(k);
        }
    }
    Platform::Dialogs::SetInstance(nullptr);
    state.counters["lines_per_second"] =
        benchmark::Counter(double(Lines) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["max_event_loop_gap_ms"] = maxGapMs;
    state.counters["all_lines_in_order"] = inOrder ? 1 : 0;
}

} // namespace

BENCHMARK(BM_ModelConsoleToLog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    // Started again by itself as the model: write the lines and leave.
    if (std::getenv("BRANTIX_BENCH_CHILD")) {
        for (long k = 0; k < Lines; ++k)
            std::printf("line %ld\n", k);
        return 0;
    }
    qputenv("BRANTIX_BENCH_CHILD", "1");
    return RunBenchmarksWithQt(argc, argv);
}
