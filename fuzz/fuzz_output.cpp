// Feeds arbitrary bytes to the model-output reader, in each shape, and to the merged average
// file (written from two copies of the input, then read back as an average graph). Everything
// the dialog offers is chosen. A file that cannot be read throws Platform::IOError (or
// std::runtime_error from the merge); a read file then goes through the averages and the index.
// Reading the merged file straight into its averages, from the merger's kept text and from the
// file, must give what reading it and then averaging gives; and the stratified average of the
// rows read must not depend on how they are parted among workers.
#include "FuzzSupport.h"
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"
#include "StratumAverage.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

namespace {

// Everything the dialog offers is chosen.
GraphDataFile::VariableChoice chooseAll(const GraphDataFile::VariableLists& lists, Shape, const QString&,
                                        const QStringList&)
{
    return GraphDataFile::VariableChoice{true, false, lists, QStringLiteral("T")};
}

void use(InputDataLine& data, Shape shape, bool average)
{
    if (shape == Shape::simpleGraph) {
        if (average)
            data.ComputeSimpleAverage();
        return;
    }
    if (average)
        data.ComputeStratifiedAverage();
    data.Sort_2();
    data.Sort();
    (void)data.GetThirdStratList();
}

void read(const QString& path, const QStringList& merged)
{
    for (const Shape s : {Shape::simpleGraph, Shape::stratifiedGraph}) {
        Shape shape = s;
        InputDataLine data;
        try {
            const LoadOutcome r = merged.isEmpty() ? GraphDataFile::ReadDataFile(shape, path, data, chooseAll)
                                                   : GraphDataFile::ReadDataFile(shape, merged, path, data, chooseAll);
            if (r == LoadOutcome::Read)
                use(data, shape, !merged.isEmpty());
        } catch (const Platform::IOError&) {
        } catch (const std::out_of_range&) {
        }
    }
}

bool same(double a, double b) { return a == b || (a != a && b != b); }

bool sameRows(const InputDataLine& a, const InputDataLine& b)
{
    if (a.ItemList().size() != b.ItemList().size() || a.Item2List().size() != b.Item2List().size()
        || a.HasStdDev() != b.HasStdDev() || a.DataLoadStatus() != b.DataLoadStatus())
        return false;
    for (size_t i = 0; i < a.ItemList().size(); ++i) {
        const InputDataLine::Item& x = a.ItemList()[i];
        const InputDataLine::Item& y = b.ItemList()[i];
        if (x.ThirdStratVar != y.ThirdStratVar || x.Plot_ID != y.Plot_ID || x.plot != y.plot
            || x.species != y.species || x.year != y.year || !same(x.var, y.var) || !same(x.stddev, y.stddev))
            return false;
        for (int s = 1; s <= InputDataLine::SlotCount; ++s)
            if (!same(x.Var(s), y.Var(s)) || !same(x.StdDev(s), y.StdDev(s)))
                return false;
    }
    for (size_t i = 0; i < a.Item2List().size(); ++i) {
        const InputDataLine::Item2& x = a.Item2List()[i];
        const InputDataLine::Item2& y = b.Item2List()[i];
        if (x.year != y.year)
            return false;
        for (int s = 1; s <= InputDataLine::SlotCount; ++s)
            if (!same(x.Var(s), y.Var(s)) || !same(x.StdDev(s), y.StdDev(s)))
                return false;
    }
    return true;
}

// The groups of the rows in one part on one worker, against parts of a few rows on several.
void compareParts(const InputDataLine& data)
{
    const auto& items = data.ItemList();
    const auto compute = [&](StratumAverage& average, size_t partSize) {
        for (size_t start = 0; start < items.size(); start += partSize) {
            StratumAverage::Part& part = average.NewPart();
            for (size_t r = start; r < std::min(items.size(), start + partSize); ++r)
                part.Add(InputDataLine::StratumRow(items[r]));
        }
        return average.Compute();
    };
    StratumAverage oneAverage(1), partedAverage(3);
    const auto one = compute(oneAverage, std::max<size_t>(items.size(), 1));
    const auto parted = compute(partedAverage, 2);
    if (one.size() != parted.size())
        __builtin_trap();
    for (size_t g = 0; g < one.size(); ++g) {
        const StratumAverage::Result& a = one[g];
        const StratumAverage::Result& b = parted[g];
        for (int k = 0; k < StratumAverage::Keys; ++k)
            if (a.first->key[k] != b.first->key[k])
                __builtin_trap();
        if (a.first->year != b.first->year || a.part * items.size() + a.index != b.part * 2 + b.index
            || !same(a.var.sum, b.var.sum) || !same(a.var.squares, b.var.squares) || a.var.count != b.var.count)
            __builtin_trap();
        for (int s = 0; s < StratumAverage::Slots; ++s)
            if (!same(a.vars[s].sum, b.vars[s].sum) || a.vars[s].count != b.vars[s].count)
                __builtin_trap();
    }
}

void compareAverages(const QStringList& files)
{
    std::unique_ptr<MergedAverageFile::Written> written;
    try {
        written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line);
        written->Finish();
    } catch (const std::runtime_error&) {
        return;
    }
    for (const Shape s : {Shape::simpleGraph, Shape::stratifiedGraph}) {
        Shape wantShape = s;
        InputDataLine want;
        std::optional<LoadOutcome> wantResult; // none: the reader threw
        try {
            wantResult = GraphDataFile::ReadDataFile(wantShape, files, written->path, want, chooseAll);
            if (wantResult == LoadOutcome::Read) {
                if (wantShape == Shape::simpleGraph) {
                    want.ComputeSimpleAverage();
                } else {
                    compareParts(want);
                    want.ComputeStratifiedAverage();
                }
            }
        } catch (const Platform::IOError&) {
        }
        const MergedAverageFile::Written* sources[] = {written.get(), nullptr};
        for (const MergedAverageFile::Written* kept : sources) {
            Shape shape = s;
            InputDataLine got;
            std::optional<LoadOutcome> result;
            try {
                result = GraphDataFile::ReadAverageFile(shape, files, written->path, got, chooseAll, nullptr, kept);
            } catch (const Platform::IOError&) {
            }
            if (result != wantResult || shape != wantShape || !sameRows(got, want))
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString a = Fuzz::writeFile(QStringLiteral("a.txt"), data, size);
    read(a, {});
    const QString b = Fuzz::writeFile(QStringLiteral("b.txt"), data, size);
    for (const auto variant : {MergedAverageFile::Variant::Line, MergedAverageFile::Variant::Histogram}) {
        QString merged;
        try {
            merged = MergedAverageFile::Merge({a, b}, variant);
        } catch (const std::runtime_error&) {
            continue;
        }
        if (variant == MergedAverageFile::Variant::Line)
            read(merged, {a, b});
    }
    compareAverages({a, b});
    return 0;
}
