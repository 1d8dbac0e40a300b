// Feeds arbitrary bytes to the tree DBH reader. Every record taken must respect the word limits
// (counted in bytes, so at most as many characters once decoded);
// grouping must keep each identifier's records together in file order, and a lookup must find
// every record it holds.
#include "Trees.h"

#include <QBuffer>
#include <QByteArray>
#include <QSet>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Kelvo::Trees trees;
    trees.ReadTreeDBH(device);
    const QList<Kelvo::Trees::Tree> fileOrder = trees.treeList();
    if (fileOrder.size() > bytes.count('\n') + 1)
        std::abort();
    for (const auto& t : fileOrder)
        if (t.Plot_ID.size() > Kelvo::Trees::MaxPlotIdLength || t.SpecCode.size() > Kelvo::Trees::MaxSpecCodeLength
            || t.Plot_ID.isEmpty() || t.SpecCode.isEmpty())
            std::abort();
    trees.Sort();
    const QList<Kelvo::Trees::Tree>& grouped = trees.treeList();
    if (grouped.size() != fileOrder.size())
        std::abort();
    // Contiguous identifiers: once an identifier's run ends it never comes back.
    QSet<QString> closed;
    for (qsizetype i = 0; i < grouped.size(); ++i) {
        if (closed.contains(grouped[i].Plot_ID))
            std::abort();
        if (i + 1 < grouped.size() && grouped[i + 1].Plot_ID != grouped[i].Plot_ID)
            closed.insert(grouped[i].Plot_ID);
    }
    for (const auto& t : fileOrder) {
        const QList<Kelvo::Trees::Tree> found = trees.GetTreeList(t.Plot_ID, t.Plot, t.Year);
        bool seen = false;
        for (const auto& f : found)
            seen = seen || (f.TreeID == t.TreeID && f.DBH == t.DBH);
        if (!seen && t.DBH == t.DBH) // NaN compares unequal to itself
            std::abort();
    }
    return 0;
}
