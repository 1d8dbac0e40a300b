// The SVS tree table: grouping tree records by plot identifier at 10k, 100k and 1M records
// (500 identifiers, interleaved as a model prints them year by year), reading a tree DBH file of
// that size from memory, and the step-by-step neighbour swap the grouping replaces (10k only:
// it is quadratic).
#include "Trees.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>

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

// The neighbour swap: each record moves towards the front past every record of another identifier.
void BM_StepwiseSwapReference(benchmark::State& state)
{
    const Kelvo::Trees& source = table(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<Kelvo::Trees::Tree> list = source.treeList();
        list.detach();
        state.ResumeTiming();
        for (qsizetype i = 1; i < list.size(); ++i)
            for (qsizetype j = i; j > 0 && list[j].Plot_ID != list[j - 1].Plot_ID; --j)
                std::swap(list[j], list[j - 1]);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepwiseSwapReference)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
