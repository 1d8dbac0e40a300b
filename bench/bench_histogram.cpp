// Histograms: reading and averaging 50 histogram data files of the example model's shape
// (merged first, as an average window does), and redrawing a window's grid of 20 category
// values x 50 times (1,000 cells); time and peak memory. The same read and group-by mean with
// pandas for comparison (skipped when pandas is not installed).
#include "BenchMain.h"
#include "BenchMemory.h"
#include "DataUtilities.h"
#include "HistogramDisplayData.h"
#include "HistogramGraph.h"
#include "HistogramGraphForm.h"
#include "MergedAverageFile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_HistogramMergeReadAverage(benchmark::State& state)
{
    const QStringList list = files();
    long peakDelta = 0;
    size_t rows = 0;
    for (auto _ : state) {
        // The resident size before the work is subtracted from the peak after it, so the counter
        // shows growth rather than the size of the whole process. The peak is reset in each
        // iteration, otherwise an earlier one could hide a later one.
        const long base = Bench::StatusKb("VmRSS:");
        Bench::ResetPeak();
        const QString merged = MergedAverageFile::NeoFileMergerhistGraph(list);
        Histogram::HistogramData data = Histogram::DataUtilities::ReadDataHist(merged);
        // Has to be read before ComputeAverage, which leaves one item per group in the same list.
        rows = data.Items().size();
        data.ComputeAverage();
        if (data.Items().size() != size_t(Years * Plots * SpeciesCount))
            state.SkipWithError("averaging failed");
        peakDelta = std::max(peakDelta, Bench::StatusKb("VmHWM:") - base);
        // Each iteration merges into a file of its own and removes it again; the removal falls
        // inside the timed loop.
        QFile::remove(merged);
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = double(peakDelta) / 1024.0;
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

void BM_PandasHistogramReadGroupByMean(benchmark::State& state)
{
    Bench::RunPandasScript(state, "pandas_histogram.py", folder().path());
}

} // namespace

BENCHMARK(BM_HistogramMergeReadAverage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HistogramCellDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistogramGridRedraw1000)->Unit(benchmark::kMillisecond)->Iterations(3);
// Manual time: the result is the seconds the script prints, not the time spent waiting for its
// process.
BENCHMARK(BM_PandasHistogramReadGroupByMean)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }
