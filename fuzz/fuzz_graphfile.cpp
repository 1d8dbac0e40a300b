// Feeds arbitrary bytes to the graph-file reader. A refused file must come back as
// GraphFileError; anything else escaping, or any memory error, is a finding. Reading from
// memory and reading from a device (as files are read) must agree, and a file that is accepted
// must save and read back to the same bytes.
#include "GraphData.h"
#include "GraphFile.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<Kelvo::GraphData> graph;
    try {
        graph = Kelvo::GraphFile::FromBytes(bytes);
    } catch (const Kelvo::GraphFileError&) {
    }
    QByteArray copy(bytes.constData(), bytes.size());
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    std::unique_ptr<Kelvo::GraphData> fromDevice;
    try {
        fromDevice = Kelvo::GraphFile::FromDevice(device);
    } catch (const Kelvo::GraphFileError&) {
    }
    if (bool(graph) != bool(fromDevice))
        std::abort();
    if (!graph)
        return 0;
    if (Kelvo::GraphFile::ToBytes(*graph) != Kelvo::GraphFile::ToBytes(*fromDevice))
        std::abort();
    // What later code does with an opened document.
    graph->AllocateLeftMarg();
    const Kelvo::GraphDetails& d = graph->Details();
    for (int n = 0; n < d.GetSelectedItemCount(); ++n) {
        const int c = d.GetNthSelectedIndex(n);
        if (graph->GetDataRowCount() > 0 && (c < 0 || c >= graph->DataItems().Columns()))
            std::abort();
    }
    const QByteArray once = Kelvo::GraphFile::ToBytes(*graph);
    const QByteArray twice = Kelvo::GraphFile::ToBytes(*Kelvo::GraphFile::FromBytes(once));
    if (once != twice)
        std::abort();
    return 0;
}
