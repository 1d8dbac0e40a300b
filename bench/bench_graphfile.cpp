// Saving and opening a graph file of 5 series x 200,000 rows with deviations, against writing
// and reading the same doubles raw with one fwrite / fread (with and without fsync, since a
// save replaces the old file only once the new one is safely on disk).
#include "GraphData.h"
#include "GraphDataFile.h"
#include "GraphFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Sizes of the test document: 200,000 x 6 values (the year and five series) plus 200,000 x 5
// deviations make 2,200,000 doubles, or 17,600,000 bytes for the raw benchmarks.
constexpr int kRows = 200000;
constexpr int kSeries = 5;

// Builds the document on the first call and hands out the same const object afterwards, so the
// graph file and raw benchmarks work on identical values.
const Kelvo::GraphData& document()
{
    static const Kelvo::GraphData d = [] {
        Kelvo::GraphData g;
        // One more than the series count because column 0 is the year; series s then sits in
        // column s.
        g.AllocateDataLabels(kSeries + 1);
        g.DataLabels()[0] = QStringLiteral("Year");
        for (int s = 1; s <= kSeries; ++s) {
            g.DataLabels()[s] = QStringLiteral("Series %1").arg(s);
            g.Details().Items[s].LabelName = g.DataLabels()[s];
            g.Details().Items[s].Selected = true;
        }
        g.AllocateDataItems(kRows, kSeries + 1);
        // This table has no year column: the deviation of series s goes to column s - 1, while its
        // value stays in column s of DataItems.
        Kelvo::DoubleTable dev(kRows, kSeries);
        for (int r = 0; r < kRows; ++r) {
            g.DataItems()(r, 0) = 1900 + r;
            for (int s = 1; s <= kSeries; ++s) {
                // Series s swings by 40 around 100 * s, so series 2 starts at 200 and stays
                // between 160 and 240.
                g.DataItems()(r, s) = 100 * s + 40 * std::sin(r * 0.0001 * s);
                dev(r, s - 1) = std::abs(std::cos(r * 0.001 * s));
            }
        }
        g.SetDeviations(std::move(dev));
        g.SetYearMin(1900);
        // Must agree with the last year written above: 1900 + 199,999 = 201,899.
        g.SetYearMax(1900 + kRows - 1);
        g.AllocateLeftMarg();
        return g;
    }();
    return d;
}

QTemporaryDir& dir()
{
    // Being static, the directory lasts until the program ends and is then removed with its files.
    static QTemporaryDir d;
    return d;
}

// The doubles of both tables in one block, as the raw comparison writes them.
const std::vector<double>& rawDoubles()
{
    static const std::vector<double> v = [] {
        const Kelvo::GraphData& g = document();
        std::vector<double> all(g.DataItems().Data(), g.DataItems().Data() + g.DataItems().Size());
        all.insert(all.end(), g.Deviations().Data(), g.Deviations().Data() + g.Deviations().Size());
        return all;
    }();
    return v;
}

// Uses one path throughout, so from the second save on an existing file is replaced.
void BM_SaveGraphData(benchmark::State& state)
{
    const QString path = dir().filePath(QStringLiteral("bench.kelvoline"));
    for (auto _ : state)
        Kelvo::GraphFile::SaveGraphData(document(), path);
    // Counts the size of the saved file, not of the doubles in memory, so the rate depends on the
    // format as well as on the time.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// Saves its own file before the loop, so it does not depend on the save benchmark having run and
// only the opening is timed.
void BM_OpenGraphData(benchmark::State& state)
{
    const QString path = dir().filePath(QStringLiteral("bench-open.kelvoline"));
    Kelvo::GraphFile::SaveGraphData(document(), path);
    for (auto _ : state) {
        auto g = Kelvo::GraphDataFile::OpenGraphData(path);
        benchmark::DoNotOptimize(g->DataItems().Data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void rawWrite(benchmark::State& state, bool sync)
{
    const QByteArray path = dir().filePath(QStringLiteral("raw.bin")).toLocal8Bit();
    const std::vector<double>& v = rawDoubles();
    for (auto _ : state) {
        FILE* f = std::fopen(path.constData(), "wb");
        std::fwrite(v.data(), sizeof(double), v.size(), f);
        if (sync) {
            // The order matters: fsync covers only what the kernel has received, so the stdio
            // buffer has to be flushed first.
            std::fflush(f);
            fsync(fileno(f));
        }
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * qint64(v.size() * sizeof(double)));
}
void BM_RawFwrite(benchmark::State& state) { rawWrite(state, false); }
void BM_RawFwriteFsync(benchmark::State& state) { rawWrite(state, true); }

void BM_RawFread(benchmark::State& state)
{
    const QByteArray path = dir().filePath(QStringLiteral("raw-read.bin")).toLocal8Bit();
    const std::vector<double>& v = rawDoubles();
    FILE* out = std::fopen(path.constData(), "wb");
    std::fwrite(v.data(), sizeof(double), v.size(), out);
    std::fclose(out);
    for (auto _ : state) {
        // Allocated and zero-filled anew in each iteration, so that cost is part of the measured
        // read.
        std::vector<double> in(v.size());
        FILE* f = std::fopen(path.constData(), "rb");
        benchmark::DoNotOptimize(std::fread(in.data(), sizeof(double), in.size(), f));
        std::fclose(f);
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(v.size() * sizeof(double)));
}

} // namespace

// Wall clock time, because waiting for the disk in fsync uses hardly any CPU time and would
// otherwise not show.
BENCHMARK(BM_SaveGraphData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawFwriteFsync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenGraphData)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawFread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
