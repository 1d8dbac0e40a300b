// Reading, merging and averaging model output files for an average stratified graph, compared
// with pandas doing the same read and group-by mean (skipped when pandas is not installed).
#include "BenchMemory.h"
#include "GraphDataFile.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

using namespace Kelvo;

namespace {

constexpr int FileCount = 50;
constexpr int RowsPerFile = 20000; // 10 plots x 4 stands x 5 species x 100 years
constexpr qint64 TotalRows = qint64(FileCount) * RowsPerFile;

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        const char* species[] = {"Oak", "Pine", "Beech", "Spruce", "Fir"};
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> ba(0.5, 45.0), vol(1.0, 900.0), h(2.0, 40.0);
        std::uniform_int_distribution<int> n(10, 3000);
        for (int f = 0; f < FileCount; ++f) {
            std::ofstream out(dir.filePath(QString("run%1.txt").arg(f + 1, 2, 10, QChar('0'))).toStdString(),
                              std::ios::binary);
            out << "Year Plot$ Stand$ Species& BA VOL N H\n";
            char line[256];
            for (int plot = 1; plot <= 10; ++plot)
                for (int stand = 0; stand < 4; ++stand)
                    for (const char* s : species)
                        for (int year = 2000; year < 2100; ++year) {
                            const int len = std::snprintf(line, sizeof line, "%d %d %c %s %.3f %.2f %d %.2f\n", year,
                                                          plot, 'A' + stand, s, ba(rng), vol(rng), n(rng), h(rng));
                            out.write(line, len);
                        }
        }
    }
    return dir;
}

QStringList files()
{
    QStringList list;
    for (int f = 0; f < FileCount; ++f)
        list << folder().filePath(QString("run%1.txt").arg(f + 1, 2, 10, QChar('0')));
    return list;
}

void BM_MergeReadAverage(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList list = files();
    GraphDataFile::SetVariableDialog([](const GraphDataFile::VariableLists& lists, GraphDetails::GraphTypeParameter,
                                        const QString&, const QStringList&) {
        GraphDataFile::VariableChoice c;
        c.accepted = true;
        c.selected = {lists[0], {lists[1][0]}, {lists[2][0]}}; // Plot, Stand; Species; BA
        c.graphicTitle = "bench";
        return c;
    });
    long peakDelta = 0;
    size_t groups = 0;
    for (auto _ : state) {
        const long base = Bench::StatusKb("VmRSS:");
        Bench::ResetPeak();
        const QString merged = MergedAverageFile::NeoFileMergerStratifiedLineGraph(list);
        InputDataLine data;
        GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
        if (GraphDataFile::ReadDataFile(shape, list, merged, data) != 0 || data.ItemList().size() != size_t(TotalRows))
            state.SkipWithError("reading failed");
        data.ComputeStratifiedAverage();
        groups = data.ItemList().size();
        peakDelta = std::max(peakDelta, Bench::StatusKb("VmHWM:") - base);
        QFile::remove(merged);
    }
    GraphDataFile::SetVariableDialog(nullptr);
    state.counters["rows/s"] = benchmark::Counter(double(TotalRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = double(peakDelta) / 1024.0;
    state.counters["groups"] = double(groups);
}

// The three steps apart, to see where the time goes.
void BM_Steps(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList list = files();
    GraphDataFile::SetVariableDialog([](const GraphDataFile::VariableLists& lists, GraphDetails::GraphTypeParameter,
                                        const QString&, const QStringList&) {
        return GraphDataFile::VariableChoice{true, false, {lists[0], {lists[1][0]}, {lists[2][0]}}, "bench"};
    });
    double merge = 0, read = 0, average = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const QString merged = MergedAverageFile::NeoFileMergerStratifiedLineGraph(list);
        auto t1 = std::chrono::steady_clock::now();
        InputDataLine data;
        GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
        GraphDataFile::ReadDataFile(shape, list, merged, data);
        auto t2 = std::chrono::steady_clock::now();
        data.ComputeStratifiedAverage();
        auto t3 = std::chrono::steady_clock::now();
        merge += std::chrono::duration<double, std::milli>(t1 - t0).count();
        read += std::chrono::duration<double, std::milli>(t2 - t1).count();
        average += std::chrono::duration<double, std::milli>(t3 - t2).count();
        QFile::remove(merged);
    }
    GraphDataFile::SetVariableDialog(nullptr);
    const double n = double(state.iterations());
    state.counters["merge_ms"] = merge / n;
    state.counters["read_ms"] = read / n;
    state.counters["average_ms"] = average / n;
}

void BM_PandasReadGroupByMean(benchmark::State& state)
{
    Bench::RunPandasScript(state, "pandas_output.py", folder().path());
    state.counters["rows/s"] = benchmark::Counter(double(TotalRows), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_MergeReadAverage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Steps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PandasReadGroupByMean)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

BENCHMARK_MAIN();
