// Feeds arbitrary bytes to the model-output reader, in each shape, and to the merged average
// file (written from two copies of the input, then read back as an average graph). Everything
// the dialog offers is chosen. A file that cannot be read throws Platform::IOError (or
// std::runtime_error from the merge); a read file then goes through the averages and the index.
#include "FuzzSupport.h"
#include "GraphDataFile.h"
#include "IOError.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"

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
    return 0;
}
