// Feeds arbitrary bytes to the model-output reader, in each shape, and to the merged average
// file (written from two copies of the input, then read back as an average graph). Everything
// the dialog offers is chosen. A file that cannot be read throws Platform::IOError (or
// std::runtime_error from the merge); a read file then goes through the averages and the index.
// Reading the merged file straight into its averages, from the merger's kept text and from the
// file, must give what reading it and then averaging gives.
#include "FuzzSupport.h"
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"

#include <memory>
#include <stdexcept>

using namespace Kelvo;
using Shape = GraphDetails::GraphTypeParameter;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    GraphDataFile::SetVariableDialog(
        [](const GraphDataFile::VariableLists& lists, Shape, const QString&, const QStringList&) {
            return GraphDataFile::VariableChoice{true, false, lists, QStringLiteral("T")};
        });
    return 0;
}

namespace {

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
            const int r = merged.isEmpty() ? GraphDataFile::ReadDataFile(shape, path, data)
                                           : GraphDataFile::ReadDataFile(shape, merged, path, data);
            if (r == GraphDataFile::ReadOK)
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

void compareAverages(const QStringList& files)
{
    std::unique_ptr<MergedAverageFile::Written> written;
    try {
        written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line);
        written->Finish();
    } catch (const std::runtime_error&) {
        return;
    }
    constexpr int Threw = 99;
    for (const Shape s : {Shape::simpleGraph, Shape::stratifiedGraph}) {
        Shape wantShape = s;
        InputDataLine want;
        int wantResult;
        try {
            wantResult = GraphDataFile::ReadDataFile(wantShape, files, written->path, want);
            if (wantResult == GraphDataFile::ReadOK) {
                if (wantShape == Shape::simpleGraph)
                    want.ComputeSimpleAverage();
                else
                    want.ComputeStratifiedAverage();
            }
        } catch (const Platform::IOError&) {
            wantResult = Threw;
        }
        const MergedAverageFile::Written* sources[] = {written.get(), nullptr};
        for (const MergedAverageFile::Written* kept : sources) {
            Shape shape = s;
            InputDataLine got;
            int result;
            try {
                result = GraphDataFile::ReadAverageFile(shape, files, written->path, got, kept);
            } catch (const Platform::IOError&) {
                result = Threw;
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
