// Reading, merging and averaging model output files for an average stratified graph, compared
// in the same run with polars (its Node.js package, with its threads; bench/polars/, skipped when
// not installed there) and with pandas (skipped when not installed) doing the same read and
// group-by mean and population deviation. Two shapes: 50 files x 20,000 rows and 10 files x
// 100,000 rows.
//
// Fair pairs: each side runs as a new process on the same files (the program's side is
// bench/programs/output_program.cpp, which does what an average graph window does), and the
// ratios compare whole processes (start to exit) with whole processes, and the time each process
// measures of its own work with the same of the other. The program's figure warm in this process
// (BM_MergeReadAverage) is printed apart. Every side's answer (rows, groups, sums of the means and
// of the deviations) is checked against the program's; a difference fails the benchmark (exit 1).
// Run under `taskset -c 0` to compare one core with one core: the peers' threads follow it too.
#include "BenchMemory.h"
#include "BenchPeers.h"
#include "GraphDataFile.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"
#include "programs/OutputRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <fstream>
#include <random>

using namespace Kelvo;

namespace {

// Each file: 10 plots x 4 stands x 5 species x `years` years.
struct Shape {
    int files;
    int years;
    // The first factor is widened to 64 bits, so the whole product is computed in 64 bits.
    qint64 rows() const { return qint64(files) * 10 * 4 * 5 * years; }
};
// Both shapes come to 1,000,000 rows: 50 x 200 x 100 and 10 x 200 x 500. They differ only in how
// the rows are spread over files and years. The benchmark argument is the index into this table.
constexpr Shape Shapes[] = {{50, 100}, {10, 500}};

// Writes the files of a shape when it is first asked for and keeps them until the program ends.
// The benchmarks for this program, polars and pandas all take their input from here, so they read
// the same bytes.
const QTemporaryDir& folder(int shape)
{
    static QTemporaryDir dirs[2];
    static bool made[2] = {false, false};
    QTemporaryDir& dir = dirs[shape];
    if (!made[shape]) {
        made[shape] = true;
        const char* species[] = {"Oak", "Pine", "Beech", "Spruce", "Fir"};
        // A fixed seed inside the call makes the data of a shape independent of which benchmark or
        // shape came first. The generator runs on from file to file, so the files differ from each
        // other.
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> ba(0.5, 45.0), vol(1.0, 900.0), h(2.0, 40.0);
        std::uniform_int_distribution<int> n(10, 3000);
        for (int f = 0; f < Shapes[shape].files; ++f) {
            // Files count from 1, run01.txt onwards, and files() must build the same names. Binary
            // mode keeps the line ends as plain "\n" on every platform.
            std::ofstream out(dir.filePath(QString("run%1.txt").arg(f + 1, 2, 10, QChar('0'))).toStdString(),
                              std::ios::binary);
            out << "Year Plot$ Stand$ Species& BA VOL N H\n";
            char line[256];
            for (int plot = 1; plot <= 10; ++plot)
                for (int stand = 0; stand < 4; ++stand)
                    for (const char* s : species)
                        for (int year = 2000; year < 2000 + Shapes[shape].years; ++year) {
                            // The longest possible line, with year 2499, plot 10 and Spruce, is
                            // about 42 characters, far below the buffer's 256, so len is the
                            // number of characters really in the buffer. 'A' + stand gives the
                            // letters A to D.
                            const int len = std::snprintf(line, sizeof line, "%d %d %c %s %.3f %.2f %d %.2f\n", year,
                                                          plot, 'A' + stand, s, ba(rng), vol(rng), n(rng), h(rng));
                            out.write(line, len);
                        }
        }
    }
    return dir;
}

// Goes through folder(), so the files have been written by the time the list is returned.
QStringList files(int shape)
{
    QStringList list;
    for (int f = 0; f < Shapes[shape].files; ++f)
        list << folder(shape).filePath(QString("run%1.txt").arg(f + 1, 2, 10, QChar('0')));
    return list;
}

Bench::Figures figures;

std::string name(const char* who, int shape) { return std::string(who) + "/" + std::to_string(shape); }

// One merge, read and average as an average graph window does it; its answer.
Bench::Answer mergeReadAverage(const QStringList& list, double* seconds = nullptr)
{
    static QTemporaryDir merged; // the window's folder of its own, apart from the files
    return Bench::MergeReadAverageOutput(list, merged.path(), seconds);
}

// The program's own answer for a shape, what every other side is checked against.
const Bench::Answer& reference(int shape)
{
    static std::map<int, Bench::Answer> answers;
    auto it = answers.find(shape);
    if (it == answers.end()) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        it = answers.emplace(shape, mergeReadAverage(files(shape))).first;
    }
    return it->second;
}

// A side's answer against the program's: false (and the benchmark fails) when they differ.
bool check(benchmark::State& state, const char* who, const Bench::Answer& theirs)
{
    const std::vector<std::string> differences = Bench::Differences(reference(int(state.range(0))), theirs);
    for (const std::string& d : differences)
        Bench::Mismatches().push_back(name(who, int(state.range(0))) + ": " + d);
    if (!differences.empty())
        state.SkipWithError((std::string(who) + " computed something else: " + differences.front()).c_str());
    return differences.empty();
}

Bench::Answer answerOf(const Bench::ProcessRun& run)
{
    return {run.number("rows"), run.number("groups"), run.number("sum_mean"), run.number("sum_std")};
}

// In this process, warm: the program's code after the first iteration.
void BM_MergeReadAverage(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int shape = int(state.range(0));
    const QStringList list = files(shape);
    long peakDelta = 0;
    Bench::Answer answer;
    for (auto _ : state) {
        const long base = Bench::StatusKb("VmRSS:");
        Bench::ResetPeak();
        double took = 0;
        answer = mergeReadAverage(list, &took);
        state.SetIterationTime(took);
        figures.Add(name("brantix warm", shape), took);
        peakDelta = std::max(peakDelta, Bench::StatusKb("VmHWM:") - base);
    }
    check(state, "brantix warm", answer);
    state.counters["rows/s"] = benchmark::Counter(double(Shapes[shape].rows()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = double(peakDelta) / 1024.0;
    state.counters["groups"] = answer.groups;
    state.counters["sum_mean"] = answer.sumMean;
    state.counters["sum_std"] = answer.sumStd;
}

// The three steps apart, to see where the time goes.
void BM_Steps(benchmark::State& state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList list = files(int(state.range(0)));
    double merge = 0, read = 0, finish = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const auto written = MergedAverageFile::MergeKept(list, MergedAverageFile::Variant::Line);
        auto t1 = std::chrono::steady_clock::now();
        InputDataLine data;
        GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
        GraphDataFile::ReadAverageFile(shape, list, written->path, data, Bench::ChooseOutputVariables, nullptr,
                                       written.get());
        auto t2 = std::chrono::steady_clock::now();
        written->Finish();
        auto t3 = std::chrono::steady_clock::now();
        merge += std::chrono::duration<double, std::milli>(t1 - t0).count();
        read += std::chrono::duration<double, std::milli>(t2 - t1).count();
        finish += std::chrono::duration<double, std::milli>(t3 - t2).count();
        QFile::remove(written->path);
    }
    const double n = double(state.iterations());
    state.counters["merge_ms"] = merge / n;
    state.counters["read_average_ms"] = read / n;
    state.counters["file_wait_ms"] = finish / n;
}

// A side started anew for each iteration: the time its process took, and the time it measured of
// its own work, each recorded; its answer is checked.
void runProcesses(benchmark::State& state, const char* who, const QString& program, const QStringList& arguments)
{
    const int shape = int(state.range(0));
    reference(shape);
    double peakMb = 0;
    for (auto _ : state) {
        const Bench::ProcessRun run = Bench::RunProcess(program, arguments);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        figures.Add(name((std::string(who) + " process").c_str(), shape), run.wallSeconds);
        figures.Add(name((std::string(who) + " in process").c_str(), shape), run.number("seconds"));
        if (!check(state, who, answerOf(run)))
            break;
        state.counters["in_process_ms"] = run.number("seconds") * 1e3;
        state.counters["groups"] = run.number("groups");
        if (run.values.count("peak_kb"))
            peakMb = (run.number("peak_kb") - run.number("base_kb")) / 1024.0;
    }
    if (peakMb > 0) {
        state.counters["peak_MB"] = peakMb;
        figures.Add(name((std::string(who) + " peak").c_str(), shape), peakMb);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(Shapes[shape].rows()), benchmark::Counter::kIsIterationInvariantRate);
}

void skip(benchmark::State& state, const char* why)
{
    state.SkipWithError(why);
    for (auto _ : state) {
    }
}

QString here() { return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath(); }

// The program's side: bench/programs/output_program, built beside this benchmark.
void BM_ProgramProcess(benchmark::State& state)
{
    const QString program = QCoreApplication::applicationDirPath() + "/output_program";
    if (!QFileInfo::exists(program))
        return skip(state, "output_program is not built beside the benchmark");
    runProcesses(state, "brantix", program, {folder(int(state.range(0))).path()});
}

// polars through Node.js: bench/polars/polars_output.js, with nodejs-polars installed beside it.
void BM_PolarsProcess(benchmark::State& state)
{
    const QString script = here() + "/polars/polars_output.js";
    if (!QFileInfo::exists(here() + "/polars/node_modules/nodejs-polars") || !QFile::exists(script))
        return skip(state, "polars is not installed (cd bench/polars && npm i)");
    runProcesses(state, "polars", QStringLiteral("node"), {script, folder(int(state.range(0))).path()});
}

void BM_PandasProcess(benchmark::State& state)
{
    const QString python = Bench::PandasPython();
    if (python.isEmpty())
        return skip(state, "pandas is not installed (apt-get install python3-pandas)");
    runProcesses(state, "pandas", python, {here() + "/pandas_output.py", folder(int(state.range(0))).path()});
}

} // namespace

// Arg: the shape, 0 = 50 files x 20,000 rows, 1 = 10 files x 100,000 rows.
BENCHMARK(BM_MergeReadAverage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_Steps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProgramProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_PolarsProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_PandasProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int shape = 0; shape < 2; ++shape) {
        char label[64];
        std::snprintf(label, sizeof label, "%d files x %lld rows", Shapes[shape].files,
                      Shapes[shape].rows() / Shapes[shape].files);
        for (const char* peer : {"polars", "pandas"}) {
            figures.PrintPair((std::string(label) + ", whole process").c_str(), name("brantix process", shape),
                              name((std::string(peer) + " process").c_str(), shape), peer);
            figures.PrintPair((std::string(label) + ", in process").c_str(), name("brantix in process", shape),
                              name((std::string(peer) + " in process").c_str(), shape), peer);
        }
        if (const auto* warm = figures.Find(name("brantix warm", shape)))
            std::printf("%s, the program's code warm in this process: %.0f ms\n", label, Bench::Median(*warm) * 1e3);
        const auto* ours = figures.Find(name("brantix peak", shape));
        const auto* pandas = figures.Find(name("pandas peak", shape));
        if (ours && pandas)
            std::printf("%s, peak memory above start-up: %.0f MB against pandas's %.0f MB\n", label, ours->back(),
                        pandas->back());
    }
    return Bench::ReportMismatches();
}
