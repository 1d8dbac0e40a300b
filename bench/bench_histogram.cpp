// Histograms: reading and averaging 50 histogram data files of the example model's shape
// (merged first, as an average window does) against the same read and average with pandas
// (mean and population deviation per time, plot and species, in one grouping), in process
// against in process and as a whole process against a whole process (ours:
// programs/histogram_program.cpp); each side's rows, groups and sums of means and deviations are
// checked against the other's, and the ratios of the medians printed at the end. Also the
// redraw of a window's grid of 20 category values x 50 times (1,000 cells), one cell's drawing,
// and a file of many diameter classes. The pandas rows are skipped when pandas is not installed.
#include "BenchMain.h"
#include "BenchMemory.h"
#include "BenchPeers.h"
#include "DataUtilities.h"
#include "HistogramDisplayData.h"
#include "HistogramGraph.h"
#include "HistogramGraphForm.h"
#include "programs/HistogramRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

constexpr int Files = 50;
// One file has 31 x 3 x 4 = 372 rows, so the 50 files hold 18,600 rows, and averaging over the
// files must leave 372.
constexpr int Years = 31, Plots = 3, SpeciesCount = 4, Classes = 12;

// The example model's histogram output: per year, plot and species, trees per 4 cm class.
QByteArray exampleFile(int seed)
{
    QByteArray text = "Year Plot$ Species&";
    // Class columns are named by their bounds, "0@4", "4@8" and so on up to "44@48".
    for (int c = 0; c < Classes; ++c)
        text += " " + QByteArray::number(4 * c) + "@" + QByteArray::number(4 * c + 4);
    text += " Histogram=DBH Units=Trees/ha\n";
    const char* species[] = {"SAB", "EPN", "BOP", "PIG"};
    for (int y = 0; y < Years; ++y)
        for (int p = 0; p < Plots; ++p)
            for (int s = 0; s < SpeciesCount; ++s) {
                text += QByteArray::number(2025 + y) + " P" + QByteArray::number(p + 1) + " " + species[s];
                // The seed shifts the sine so that the files differ and averaging has something to
                // do. With all indexes 0 and seed 1 the value is 100 * sin(0.1), written as
                // "10.0".
                for (int c = 0; c < Classes; ++c)
                    text += " " + QByteArray::number(std::fabs(100 * std::sin(0.1 * (y + c + s + p + seed))), 'f', 1);
                text += "\n";
            }
    return text;
}

// Writes the files on the first call only; the merge benchmark and the pandas script then read the
// same directory.
const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        for (int f = 0; f < Files; ++f) {
            // The number is padded to two digits, run00.txt to run49.txt. files() builds the same
            // names, so the two patterns must change together.
            QFile out(dir.filePath(QStringLiteral("run%1.txt").arg(f, 2, 10, QLatin1Char('0'))));
            out.open(QIODevice::WriteOnly);
            out.write(exampleFile(f));
        }
        written = true;
    }
    return dir;
}

// Calling folder() here also makes sure the files exist before the caller's timed loop starts.
QStringList files()
{
    QStringList list;
    for (int f = 0; f < Files; ++f)
        list << folder().filePath(QStringLiteral("run%1.txt").arg(f, 2, 10, QLatin1Char('0')));
    return list;
}

// Each side's answer and the seconds of its iterations, by benchmark, for the check and the
// ratios at the end.
struct Run {
    std::vector<double> seconds;
    std::optional<Bench::Answer> answer;
};
std::map<std::string, Run>& runs()
{
    static std::map<std::string, Run> r;
    return r;
}

void BM_HistogramMergeReadAverage(benchmark::State& state)
{
    const QStringList list = files();
    long peakDelta = 0;
    Run& run = runs()["ours in process"];
    for (auto _ : state) {
        const long base = Bench::StatusKb("VmRSS:");
        Bench::ResetPeak();
        QElapsedTimer timer;
        timer.start();
        run.answer = Bench::MergeReadAverage(list);
        run.seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        peakDelta = std::max(peakDelta, Bench::StatusKb("VmHWM:") - base);
    }
    state.counters["rows"] = double(run.answer->rows);
    state.counters["groups"] = double(run.answer->groups);
    state.counters["peak_MB"] = double(peakDelta) / 1024.0;
}

// Runs a side as a process of its own on the folder, once per iteration: the wall time from its
// start to its end, the seconds it measured itself and its answer.
void runProcesses(benchmark::State& state, const QString& program, const QStringList& arguments, Run& whole,
                  Run* inProcess)
{
    for (auto _ : state) {
        const Bench::ProcessRun run = Bench::RunProcess(program, arguments);
        QString error = run.error;
        for (const char* key : {"seconds", "rows", "groups", "means", "deviations"})
            if (error.isEmpty() && !run.values.count(QString::fromLatin1(key)))
                error = program + " printed no " + key;
        if (!error.isEmpty()) {
            state.SkipWithError(("the run failed: " + error).toStdString().c_str());
            break;
        }
        const Bench::Answer answer{run.number("rows"), run.number("groups"), run.number("means"),
                                   run.number("deviations")};
        whole.answer = answer;
        whole.seconds.push_back(run.wallSeconds);
        if (inProcess) {
            inProcess->answer = answer;
            inProcess->seconds.push_back(run.number("seconds"));
        }
        state.SetIterationTime(inProcess ? run.number("seconds") : run.wallSeconds);
        state.counters["rows"] = double(answer.rows);
        state.counters["groups"] = double(answer.groups);
    }
}

QString besideThis(const QString& name) { return QCoreApplication::applicationDirPath() + "/" + name; }

// Ours started as a process of its own: start-up, merge, read, average, exit.
void BM_HistogramWholeProcess(benchmark::State& state)
{
    runProcesses(state, besideThis("histogram_program"), {folder().path()}, runs()["ours whole process"], nullptr);
}

// pandas as a process of its own: its start and imports included (the wall time, "whole process"),
// and what it measures itself from reading to averages (the iteration time, "in process").
void BM_PandasHistogramReadGroupBy(benchmark::State& state)
{
    const QString script = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/pandas_histogram.py";
    if (Bench::PandasPython().isEmpty()) {
        state.SkipWithError("pandas is not installed");
        for (auto _ : state) {
        }
        return;
    }
    runProcesses(state, Bench::PandasPython(), {script, folder().path()}, runs()["pandas whole process"],
                 &runs()["pandas in process"]);
}

// 20 category values x 50 times, one plot.
QString gridFile()
{
    // The lambda runs once, so the file is written on the first call and later calls return only
    // the path.
    static const QString path = [] {
        QByteArray text = "Year Plot$ Species&";
        for (int c = 0; c < Classes; ++c)
            text += " " + QByteArray::number(4 * c) + "@" + QByteArray::number(4 * c + 4);
        text += " Histogram=DBH Units=Trees/ha\n";
        for (int s = 0; s < 20; ++s)
            for (int t = 0; t < 50; ++t) {
                text += QByteArray::number(2000 + t) + " P1 S" + QByteArray::number(s);
                // Values stay within 1 to 40, so no class is empty. For s = 19, t = 49, c = 11 the
                // sum is 291, the remainder 11 and the value 12.
                for (int c = 0; c < Classes; ++c)
                    text += " " + QByteArray::number(1 + (s * 7 + t * 3 + c) % 40);
                text += "\n";
            }
        const QString p = folder().filePath("grid.txt");
        QFile out(p);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        return p;
    }();
    return path;
}

void BM_HistogramCellDraw(benchmark::State& state)
{
    Histogram::HistogramData data = Histogram::DataUtilities::ReadDataHist(gridFile());
    HistogramDisplayData doc(data);
    const auto grid = doc.GetHistogramDetails();
    // Refers to an object reached through grid, so grid has to stay alive for the whole loop. Only
    // this first cell is drawn.
    const HistogramDisplayData& cell = *grid.begin()->second;
    QImage image(620, 300, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter g(&image);
        HistogramGraph renderer;
        renderer.DrawGraphic(g, image.rect(), cell);
        // Finishes the painting before the pixels are looked at and before the next painter opens
        // the same image.
        g.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_HistogramGridRedraw1000(benchmark::State& state)
{
    // Answers the choice of values with "accepted" and leaves the data as read, so that loading
    // needs no user. The hook is global to the process and is therefore cleared again at the end.
    Histogram::DataUtilities::SetChooseValuesHook([](QWidget*, Histogram::HistogramData&) { return true; });
    // Taken before the window exists, so peak_MB covers loading as well as redrawing, while the
    // time covers the redraws alone.
    const long before = Bench::StatusKb("VmRSS:");
    Bench::ResetPeak();
    HistogramGraphForm window(GraphDetails::GraphTypeParameter::density, gridFile(), 0,
                              GraphDetails::GraphTypeComputation::Default);
    window.Load();
    // One cell for each of the 20 x 50 = 1,000 rows of the grid file. After an error here the loop
    // below does not run its body.
    if (window.DataLoadStatus() != 1 || window.Cells().size() != 1000u)
        state.SkipWithError("the grid did not load");
    long peakDelta = Bench::StatusKb("VmHWM:") - before;
    for (auto _ : state) {
        window.RefreshHistogramControl();
        peakDelta = std::max(peakDelta, Bench::StatusKb("VmHWM:") - before);
    }
    Histogram::DataUtilities::SetChooseValuesHook({});
    state.counters["cells"] = double(window.Cells().size());
    state.counters["kept_pictures"] = window.KeptPictureCount();
    state.counters["peak_MB"] = double(peakDelta) / 1024.0;
}

// A file of state.range(0) diameter classes and a few rows: the header's checks must stay linear.
void BM_HistogramReadManyClasses(benchmark::State& state)
{
    const int classes = int(state.range(0));
    QByteArray text = "Year Species&";
    for (int c = 0; c < classes; ++c)
        text += " " + QByteArray::number(c) + "@" + QByteArray::number(c + 1);
    text += " Histogram=DBH Units=Trees/ha\n";
    for (int r = 0; r < 4; ++r) {
        text += QByteArray::number(2000 + r) + " SAB";
        for (int c = 0; c < classes; ++c)
            text += " " + QByteArray::number((c + r) % 50);
        text += "\n";
    }
    for (auto _ : state) {
        const Histogram::HistogramData data = Histogram::DataUtilities::ParseDataHist(text, "classes.txt");
        if (data.Intervals().size() != size_t(classes))
            state.SkipWithError("the classes were not read");
    }
    state.counters["classes"] = classes;
}

// Both sides must have found the same: row and group counts, and sums of means and
// deviations within 1e-9 relative; each difference is kept among the mismatches.
void checkAnswers()
{
    const Run& ours = runs()["ours in process"];
    if (!ours.answer)
        return;
    for (const auto& [name, run] : runs())
        if (run.answer)
            for (const std::string& d : Bench::Differences(*ours.answer, *run.answer))
                Bench::Mismatches().push_back("ours in process against " + name + ": " + d);
}

void printRatio(const char* what, const char* ours, const char* peer, const char* goal)
{
    const double a = Bench::UpperMedian(runs()[ours].seconds);
    const double b = Bench::UpperMedian(runs()[peer].seconds);
    if (a > 0 && b > 0)
        std::printf("%s: ours %.1f ms / pandas %.1f ms = %.2f%s\n", what, 1000 * a, 1000 * b, a / b, goal);
}

} // namespace

BENCHMARK(BM_HistogramMergeReadAverage)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_PandasHistogramReadGroupBy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_HistogramWholeProcess)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_HistogramCellDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistogramGridRedraw1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HistogramReadManyClasses)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    RunBenchmarksWithQt(argc, argv);
    checkAnswers();
    printRatio("merge, read and average, in process", "ours in process", "pandas in process", " (goal: at most 0.5)");
    printRatio("merge, read and average, whole process", "ours whole process", "pandas whole process", "");
    return Bench::ReportMismatches();
}
