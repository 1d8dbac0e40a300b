// Reading, merging and averaging model output files for an average stratified graph, compared
// in the same run with polars (its Node.js package, with its threads; bench/polars/, skipped when
// not installed there) and with pandas (skipped when not installed) doing the same read and
// group-by mean. Two shapes: 50 files x 20,000 rows and 10 files x 100,000 rows.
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
#include <algorithm>
#include <chrono>
#include <map>
#include <cstdio>
#include <fstream>
#include <random>

using namespace Kelvo;

namespace {

// Each file: 10 plots x 4 stands x 5 species x `years` years.
struct Shape {
    int files;
    int years;
    qint64 rows() const { return qint64(files) * 10 * 4 * 5 * years; }
};
constexpr Shape Shapes[] = {{50, 100}, {10, 500}};

const QTemporaryDir& folder(int shape)
{
    static QTemporaryDir dirs[2];
    static bool made[2] = {false, false};
    QTemporaryDir& dir = dirs[shape];
    if (!made[shape]) {
        made[shape] = true;
        const char* species[] = {"Oak", "Pine", "Beech", "Spruce", "Fir"};
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> ba(0.5, 45.0), vol(1.0, 900.0), h(2.0, 40.0);
        std::uniform_int_distribution<int> n(10, 3000);
        for (int f = 0; f < Shapes[shape].files; ++f) {
            std::ofstream out(dir.filePath(QString("run%1.txt").arg(f + 1, 2, 10, QChar('0'))).toStdString(),
                              std::ios::binary);
            out << "Year Plot$ Stand$ Species& BA VOL N H\n";
            char line[256];
            for (int plot = 1; plot <= 10; ++plot)
                for (int stand = 0; stand < 4; ++stand)
                    for (const char* s : species)
                        for (int year = 2000; year < 2000 + Shapes[shape].years; ++year) {
                            const int len = std::snprintf(line, sizeof line, "%d %d %c %s %.3f %.2f %d %.2f\n", year,
                                                          plot, 'A' + stand, s, ba(rng), vol(rng), n(rng), h(rng));
                            out.write(line, len);
                        }
        }
    }
    return dir;
}

QStringList files(int shape)
{
    QStringList list;
    for (int f = 0; f < Shapes[shape].files; ++f)
        list << folder(shape).filePath(QString("run%1.txt").arg(f + 1, 2, 10, QChar('0')));
    return list;
}

// Seconds of each iteration, per benchmark and shape, for the ratios printed at the end.
std::map<std::string, std::vector<double>> seconds;

void record(const benchmark::State& state, const char* who, double s)
{
    seconds[std::string(who) + "/" + std::to_string(state.range(0))].push_back(s);
}

void BM_MergeReadAverage(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int shape = int(state.range(0));
    const qint64 TotalRows = Shapes[shape].rows();
    const QStringList list = files(shape);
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
    double sumMean = 0, sumStd = 0;
    for (auto _ : state) {
        const long base = Bench::StatusKb("VmRSS:");
        Bench::ResetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        // as an average graph window does it
        const auto written = MergedAverageFile::MergeKept(list, MergedAverageFile::Variant::Line);
        InputDataLine data;
        GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
        if (GraphDataFile::ReadAverageFile(shape, list, written->path, data, written.get()) != 0)
            state.SkipWithError("reading failed");
        written->Finish();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(took);
        record(state, "brantix", took);
        groups = data.ItemList().size();
        sumMean = sumStd = 0;
        for (const InputDataLine::Item& item : data.ItemList()) {
            sumMean += item.var;
            sumStd += item.stddev;
        }
        peakDelta = std::max(peakDelta, Bench::StatusKb("VmHWM:") - base);
        QFile::remove(written->path);
    }
    GraphDataFile::SetVariableDialog(nullptr);
    state.counters["rows/s"] = benchmark::Counter(double(TotalRows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = double(peakDelta) / 1024.0;
    state.counters["groups"] = double(groups);
    state.counters["sum_mean"] = sumMean;
    state.counters["sum_std"] = sumStd;
}

// The three steps apart, to see where the time goes.
void BM_Steps(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList list = files(int(state.range(0)));
    GraphDataFile::SetVariableDialog([](const GraphDataFile::VariableLists& lists, GraphDetails::GraphTypeParameter,
                                        const QString&, const QStringList&) {
        return GraphDataFile::VariableChoice{true, false, {lists[0], {lists[1][0]}, {lists[2][0]}}, "bench"};
    });
    double merge = 0, read = 0, finish = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const auto written = MergedAverageFile::MergeKept(list, MergedAverageFile::Variant::Line);
        auto t1 = std::chrono::steady_clock::now();
        InputDataLine data;
        GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
        GraphDataFile::ReadAverageFile(shape, list, written->path, data, written.get());
        auto t2 = std::chrono::steady_clock::now();
        written->Finish();
        auto t3 = std::chrono::steady_clock::now();
        merge += std::chrono::duration<double, std::milli>(t1 - t0).count();
        read += std::chrono::duration<double, std::milli>(t2 - t1).count();
        finish += std::chrono::duration<double, std::milli>(t3 - t2).count();
        QFile::remove(written->path);
    }
    GraphDataFile::SetVariableDialog(nullptr);
    const double n = double(state.iterations());
    state.counters["merge_ms"] = merge / n;
    state.counters["read_average_ms"] = read / n;
    state.counters["file_wait_ms"] = finish / n;
}

void BM_PandasReadGroupByMean(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const qint64 TotalRows = Shapes[shape].rows();
    Bench::RunPandasScript(state, "pandas_output.py", folder(shape).path(),
                           [&](double seconds) { record(state, "pandas", seconds); });
    state.counters["rows/s"] = benchmark::Counter(double(TotalRows), benchmark::Counter::kIsIterationInvariantRate);
}

// polars through Node.js: bench/polars/polars_output.js, with nodejs-polars installed beside it.
void BM_PolarsReadGroupByMean(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const QString here = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + "/polars";
    const QString script = here + "/polars_output.js";
    if (!QFileInfo::exists(here + "/node_modules/nodejs-polars") || !QFile::exists(script)) {
        state.SkipWithError("polars is not installed (cd bench/polars && npm i)");
        for (auto _ : state) {
        }
        return;
    }
    folder(shape);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("node"), {script, folder(shape).path()});
        p.waitForFinished(600000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const auto m = QRegularExpression("seconds=([0-9.]+) rows=(\\d+) groups=(\\d+) sum_mean=([0-9.]+) sum_std=([0-9.]+)")
                           .match(out);
        if (!m.hasMatch()) {
            state.SkipWithError(("polars script failed: " + QString::fromUtf8(p.readAllStandardError())).toStdString().c_str());
            break;
        }
        state.SetIterationTime(m.captured(1).toDouble());
        record(state, "polars", m.captured(1).toDouble());
        state.counters["groups"] = m.captured(3).toDouble();
        state.counters["sum_mean"] = m.captured(4).toDouble();
        state.counters["sum_std"] = m.captured(5).toDouble();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(Shapes[shape].rows()), benchmark::Counter::kIsIterationInvariantRate);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

// Arg: the shape, 0 = 50 files x 20,000 rows, 1 = 10 files x 100,000 rows.
BENCHMARK(BM_MergeReadAverage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PolarsReadGroupByMean)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_PandasReadGroupByMean)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int shape = 0; shape < 2; ++shape) {
        const std::vector<double>& ours = seconds["brantix/" + std::to_string(shape)];
        if (ours.empty())
            continue;
        for (const char* peer : {"polars", "pandas"}) {
            const std::vector<double>& theirs = seconds[std::string(peer) + "/" + std::to_string(shape)];
            if (theirs.empty())
                continue;
            std::printf("%d files x %lld rows: %.0f ms (%.0f-%.0f) against %s's %.0f ms (%.0f-%.0f): ratio %.2f\n",
                        Shapes[shape].files, Shapes[shape].rows() / Shapes[shape].files, median(ours) * 1e3,
                        *std::min_element(ours.begin(), ours.end()) * 1e3,
                        *std::max_element(ours.begin(), ours.end()) * 1e3, peer, median(theirs) * 1e3,
                        *std::min_element(theirs.begin(), theirs.end()) * 1e3,
                        *std::max_element(theirs.begin(), theirs.end()) * 1e3, median(ours) / median(theirs));
        }
    }
    return 0;
}
