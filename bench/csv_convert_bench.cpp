// CSV-to-text conversion against a bare libcsv parse of the same file (empty callbacks), and
// the conversion's peak memory on a small and a large file. Rates are per CPU second, which a
// busy machine disturbs less than wall-clock time. Prints the conversion's time over the bare
// parse's on the large file.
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

// CPU time of this thread, in seconds.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds of each iteration, by benchmark and arguments, for the ratio printed at the end.
std::map<std::pair<std::string, int>, std::vector<double>>& times()
{
    static std::map<std::pair<std::string, int>, std::vector<double>> t;
    return t;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr size_t BlockBytes = 1024;

void nothingField(void*, size_t, void*) {}
void nothingRecord(int, void*) {}

// One parse of the file with empty callbacks, handing the parser blocks of buf.size() bytes.
void bareParse(const std::string& path, std::vector<char>& buf)
{
    struct csv_parser p;
    csv_init(&p, CSV_APPEND_NULL);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
        csv_parse(&p, buf.data(), n, nothingField, nothingRecord, nullptr);
    csv_fini(&p, nothingField, nothingRecord, nullptr);
    csv_free(&p);
    std::fclose(f);
}

void BM_BareLibcsvParse(benchmark::State& state)
{
    const std::string path = makeCsv(static_cast<int>(state.range(0)));
    // range(1): the block size handed to the parser (the converter reads 1024-byte blocks)
    std::vector<char> buf(static_cast<size_t>(state.range(1)));
    auto& runs = times()[{"parse/" + std::to_string(state.range(1)), static_cast<int>(state.range(0))}];
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        bareParse(path, buf);
        runs.push_back(cpuSeconds() - t0);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// The bare parse (1024-byte blocks) and the conversion in turns on the same file, so that a
// change of load on a shared machine falls on both; the ratio of each turn is kept.
std::vector<double> g_turnRatios;
void BM_ConvertAndParseInTurns(benchmark::State& state)
{
    const std::string path = makeCsv(static_cast<int>(state.range(0)));
    const std::string out = folder().filePath("turns.txt").toStdString();
    std::vector<char> buf(BlockBytes);
    g_turnRatios.clear();
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        bareParse(path, buf);
        const double t1 = cpuSeconds();
        Kelvo::convertCSV(path, out);
        g_turnRatios.push_back((cpuSeconds() - t1) / (t1 - t0));
    }
    state.counters["median_ratio"] = median(g_turnRatios);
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
        const double t0 = cpuSeconds();
        Kelvo::convertCSV(path, out);
        runs.push_back(cpuSeconds() - t0);
        growth = std::max(growth, peakKb() - before);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["peak_rss_growth_kB"] = static_cast<double>(growth);
    state.counters["input_MB"] = static_cast<double>(fileSize(path)) / 1e6;
}

} // namespace

BENCHMARK(BM_BareLibcsvParse)->Args({200, 1024})->Args({200, 65536})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertCSV)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAndParseInTurns)->Arg(20)->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double convert = median(times()[{"convert", 200}]);
    for (const char* parse : {"parse/1024", "parse/65536"}) {
        const double bare = median(times()[{parse, 200}]);
        if (convert > 0 && bare > 0)
            std::printf("conversion / bare %s-byte-block parse, 200 MB: %.3f (%.3f s / %.3f s CPU; goal: at most 1.3)\n",
                        parse + 6, convert / bare, convert, bare);
    }
    if (!g_turnRatios.empty()) {
        const auto [low, high] = std::minmax_element(g_turnRatios.begin(), g_turnRatios.end());
        std::printf("conversion / bare 1024-byte-block parse in turns, 20 MB: %.3f (median of %zu turns, %.3f-%.3f; goal: at most 1.3)\n",
                    median(g_turnRatios), g_turnRatios.size(), *low, *high);
    }
    return 0;
}
