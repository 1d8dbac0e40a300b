// Feeds arbitrary bytes to the plots-information reader. Each identifier's map must start with
// its year step and hold no other -999 entry, and the year lists built from it must stay small.
#include "SVSSetup.h"
#include "Trees.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    Kelvo::Trees trees;
    trees.ReadPlotsInfos(device);
    for (const auto& [id, plots] : trees.getPlotsInfos()) {
        if (id.isEmpty() || id.size() > Kelvo::Trees::MaxPlotIdLength)
            std::abort();
        if (plots.isEmpty() || plots.items().front().first != Kelvo::Trees::YearStepKey)
            std::abort();
        const int step = plots.items().front().second;
        for (qsizetype i = 1; i < plots.items().size(); ++i) {
            if (plots.items()[i].first == Kelvo::Trees::YearStepKey)
                std::abort();
            const int last = plots.items()[i].second;
            const QList<int> years = Kelvo::SVSSetup::YearsOf(last, step);
            if (years.size() > Kelvo::SVSSetup::MaxYears || (last >= 0 && years.isEmpty()))
                std::abort();
            for (qsizetype k = 1; k < years.size(); ++k)
                if (years[k] <= years[k - 1] || years[k] > last)
                    std::abort();
            if (Kelvo::SVSSetup::IntervalsOf(last, step).size() > Kelvo::SVSSetup::MaxYears)
                std::abort();
        }
    }
    return 0;
}
