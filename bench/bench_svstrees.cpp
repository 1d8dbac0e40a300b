// The SVS tree table: grouping tree records by plot identifier at 10k, 100k and 1M records
// (500 identifiers, interleaved as a model prints them year by year), reading a tree DBH file of
// that size from memory, and the step-by-step neighbour swap the grouping replaces (10k only:
// it is quadratic). The swap and the grouping must give the same order, record for record: the
// run fails when they do not.
#include "BenchPeers.h"
#include "Trees.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr int kIdentifiers = 500;

QByteArray treeFile(int records)
{
    QByteArray file = "Year Plot_ID Plot PlotArea TreeID Species SpecCode DBH Height a b c d e f g\n";
    file.reserve(qsizetype(records) * 80);
    char row[200];
    for (int i = 0; i < records; ++i) {
        const int id = i % kIdentifiers;
        const int year = (i / (kIdentifiers * 20)) * 5;
        std::snprintf(row, sizeof row, "%d PLOT%03d 1 400 %d 1 SA 12.5 14.25 4 10 3 0.62 1.8 %.2f %.2f\n", year, id, i,
                      (i % 200) * 0.1, (i % 170) * 0.117);
        file += row;
    }
    return file;
}

Kelvo::Trees readTrees(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    Kelvo::Trees trees;
    trees.ReadTreeDBH(device);
    return trees;
}

const Kelvo::Trees& table(int records)
{
    static std::map<int, Kelvo::Trees> tables;
    auto it = tables.find(records);
    if (it == tables.end())
        it = tables.emplace(records, readTrees(treeFile(records))).first;
    return it->second;
}

void BM_Group(benchmark::State& state)
{
    const Kelvo::Trees& source = table(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Kelvo::Trees trees = source;
        state.ResumeTiming();
        trees.Sort();
        benchmark::DoNotOptimize(trees.treeList().data());
        state.PauseTiming();
        { Kelvo::Trees drop = std::move(trees); }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Group)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadGroupAndLookUp(benchmark::State& state)
{
    const QByteArray file = treeFile(int(state.range(0)));
    for (auto _ : state) {
        Kelvo::Trees trees = readTrees(file);
        benchmark::DoNotOptimize(trees.GetTreeList(QStringLiteral("PLOT007"), 1, 0).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadGroupAndLookUp)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

bool g_compared = false;

// The first place where the two orders differ, or "" when they are the same.
std::string firstDifference(const QList<Kelvo::Trees::Tree>& a, const QList<Kelvo::Trees::Tree>& b)
{
    if (a.size() != b.size())
        return std::to_string(a.size()) + " records against " + std::to_string(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].Plot_ID != b[i].Plot_ID || a[i].TreeID != b[i].TreeID || a[i].Year != b[i].Year)
            return "record " + std::to_string(i) + ": " + a[i].Plot_ID.toStdString() + " tree "
                + std::to_string(a[i].TreeID) + " against " + b[i].Plot_ID.toStdString() + " tree "
                + std::to_string(b[i].TreeID);
    return {};
}

// The neighbour swap: each record moves towards the front past every record of another identifier.
void BM_StepwiseSwapReference(benchmark::State& state)
{
    const Kelvo::Trees& source = table(int(state.range(0)));
    QList<Kelvo::Trees::Tree> swapped;
    for (auto _ : state) {
        state.PauseTiming();
        QList<Kelvo::Trees::Tree> list = source.treeList();
        list.detach();
        state.ResumeTiming();
        for (qsizetype i = 1; i < list.size(); ++i)
            for (qsizetype j = i; j > 0 && list[j].Plot_ID != list[j - 1].Plot_ID; --j)
                std::swap(list[j], list[j - 1]);
        benchmark::DoNotOptimize(list.data());
        state.PauseTiming();
        swapped = std::move(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // the program's grouping of the same table
    Kelvo::Trees grouped = source;
    grouped.Sort();
    const std::string difference = firstDifference(swapped, grouped.treeList());
    g_compared = true;
    if (!difference.empty()) {
        Bench::Mismatches().push_back("the swap and the grouping differ at " + difference);
        state.SkipWithError(Bench::Mismatches().back().c_str());
    }
}
BENCHMARK(BM_StepwiseSwapReference)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_compared && Bench::Mismatches().empty())
        std::printf("the swap and the grouping give the same order\n");
    return Bench::ReportMismatches();
}
