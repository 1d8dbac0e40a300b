// CSV-to-text conversion against a bare libcsv parse of the same file (callbacks that only
// count), read as the converter reads it (64 KB blocks, unbuffered), on wall-clock time, the
// conversion's writing and its flush to disk included; and the conversion's peak memory on a
// small and a large file. Checks that the conversion wrote a line for each record the parse
// found; prints the conversion's time over the bare parse's.
#include "BenchPeers.h"
#include "CsvConverter.h"

#include <benchmark/benchmark.h>
#include <csv.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A CSV of about `megabytes` MB: a header, then rows with quoted, empty and numeric fields.
std::string makeCsv(int megabytes)
{
    const std::string path = folder().filePath(QString("stand_%1.csv").arg(megabytes)).toStdString();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fclose(f);
        return path;
    }
    f = std::fopen(path.c_str(), "wb");
    std::fputs("plot,species,dbh,trees,note,height\r\n", f);
    const long long target = static_cast<long long>(megabytes) * 1000 * 1000;
    long long written = 0;
    char row[128];
    for (long k = 0; written < target; ++k) {
        const int n = std::snprintf(row, sizeof row, "P%ld,SAB,%ld.%02ld,%ld,%s,%ld.5\r\n", k % 997, 5 + k % 40,
                                    k % 100, 100 + k % 2000, (k % 7 == 0) ? "\"thinned, 2031\"" : "", 3 + k % 25);
        std::fwrite(row, 1, static_cast<size_t>(n), f);
        written += n;
    }
    std::fclose(f);
    return path;
}

long long fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long long>(in.tellg());
}

// Resident-set high-water mark of this process in kB (reset with clear_refs where allowed).
long peakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
long currentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// Wall-clock seconds: the conversion's time includes writing its file and the flush to disk
// when the file is committed.
double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Wall seconds of each iteration, by benchmark and file size, for the ratios printed at the end.
std::map<std::pair<std::string, int>, std::vector<double>>& times()
{
    static std::map<std::pair<std::string, int>, std::vector<double>> t;
    return t;
}

// The block size the converter reads (BlockSize in app/CsvConverter.cpp).
constexpr size_t BlockBytes = 1 << 16;

// What the bare parse counts: records with a non-empty field and non-empty fields, as the
// converter's output has lines and fields (plus the header it drops).
struct Counts {
    long long records = 0, fields = 0;
    long long pending = 0; // non-empty fields of the record being parsed
};
void countField(void*, size_t bytes, void* c)
{
    static_cast<Counts*>(c)->pending += bytes > 0;
}
void countRecord(int, void* c)
{
    auto* counts = static_cast<Counts*>(c);
    counts->records += counts->pending > 0;
    counts->fields += counts->pending;
    counts->pending = 0;
}

// One parse of the file with callbacks that only count, read as the converter reads it:
// unbuffered, in blocks of BlockBytes straight into one buffer.
Counts bareParse(const std::string& path)
{
    static std::vector<char> buf(BlockBytes);
    Counts counts;
    struct csv_parser p;
    csv_init(&p, CSV_APPEND_NULL);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::setvbuf(f, nullptr, _IONBF, 0);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        csv_parse(&p, buf.data(), n, countField, countRecord, &counts);
    csv_fini(&p, countField, countRecord, &counts);
    csv_free(&p);
    std::fclose(f);
    return counts;
}

// The converter's output: lines, and fields (each line's fields are separated by one blank).
Counts outputCounts(const std::string& path)
{
    Counts counts;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        ++counts.records;
        counts.fields += 1 + std::count(line.begin(), line.end(), ' ');
    }
    return counts;
}

// Fails loudly when the conversion did not write what the bare parse found.
void checkSameWork(benchmark::State& state, const Counts& parsed, const std::string& output)
{
    const Counts written = outputCounts(output);
    if (written.records == parsed.records - 1 && written.fields > 0)
        return;
    Bench::Mismatches().push_back("the bare parse found " + std::to_string(parsed.records) +
                                  " records (the header included), the conversion wrote " +
                                  std::to_string(written.records) + " lines");
    state.SkipWithError(Bench::Mismatches().back().c_str());
}

void BM_BareLibcsvParse(benchmark::State& state)
{
    const std::string path = makeCsv(static_cast<int>(state.range(0)));
    auto& runs = times()[{"parse", static_cast<int>(state.range(0))}];
    for (auto _ : state) {
        const double t0 = wallSeconds();
        benchmark::DoNotOptimize(bareParse(path));
        runs.push_back(wallSeconds() - t0);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// The bare parse and the conversion in turns on the same file, so that a change of load on a
// shared machine falls on both; the ratio of each turn is kept.
std::vector<double> g_turnRatios;
void BM_ConvertAndParseInTurns(benchmark::State& state)
{
    const std::string path = makeCsv(static_cast<int>(state.range(0)));
    const std::string out = folder().filePath("turns.txt").toStdString();
    g_turnRatios.clear();
    Counts parsed;
    for (auto _ : state) {
        const double t0 = wallSeconds();
        parsed = bareParse(path);
        const double t1 = wallSeconds();
        Kelvo::convertCSV(path, out);
        g_turnRatios.push_back((wallSeconds() - t1) / (t1 - t0));
    }
    checkSameWork(state, parsed, out);
    state.counters["median_ratio"] = Bench::UpperMedian(g_turnRatios);
}

void BM_ConvertCSV(benchmark::State& state)
{
    const std::string path = makeCsv(static_cast<int>(state.range(0)));
    const std::string out = folder().filePath("out.txt").toStdString();
    long growth = 0;
    auto& runs = times()[{"convert", static_cast<int>(state.range(0))}];
    for (auto _ : state) {
        resetPeak();
        const long before = currentKb();
        const double t0 = wallSeconds();
        Kelvo::convertCSV(path, out);
        runs.push_back(wallSeconds() - t0);
        growth = std::max(growth, peakKb() - before);
    }
    checkSameWork(state, bareParse(path), out);
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["peak_rss_growth_kB"] = static_cast<double>(growth);
    state.counters["input_MB"] = static_cast<double>(fileSize(path)) / 1e6;
}

} // namespace

BENCHMARK(BM_BareLibcsvParse)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertCSV)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAndParseInTurns)->Arg(20)->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double convert = Bench::UpperMedian(times()[{"convert", 200}]);
    const double bare = Bench::UpperMedian(times()[{"parse", 200}]);
    if (convert > 0 && bare > 0)
        std::printf("conversion / bare parse, 64 KB blocks, 200 MB, wall: %.3f (%.3f s / %.3f s; goal: at most 1.2)\n",
                    convert / bare, convert, bare);
    if (!g_turnRatios.empty()) {
        const auto [low, high] = std::minmax_element(g_turnRatios.begin(), g_turnRatios.end());
        std::printf("conversion / bare parse in turns, 64 KB blocks, 20 MB, wall: %.3f (median of %zu turns, %.3f-%.3f; goal: at most 1.2)\n",
                    Bench::UpperMedian(g_turnRatios), g_turnRatios.size(), *low, *high);
    }
    return Bench::ReportMismatches();
}
