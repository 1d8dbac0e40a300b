// Feeds arbitrary bytes to the histogram data reader. A refused file must come back as
// HistogramFileLoadError naming the file; anything else escaping, or any memory error, is a
// finding. An accepted file must hold what the reader promises, and what the window does with
// it (narrowing copies, averaging, the grid of cells) must hold together. The same text given
// as UTF-16 (which the reader decodes before it reads) must read the same as the bytes read in
// place.
#include "DataUtilities.h"
#include "HistogramDisplayData.h"
#include "TextFile.h"

#include <QByteArray>
#include <QStringConverter>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkItems(const Histogram::HistogramData& data)
{
    const auto& classes = data.Intervals();
    for (size_t k = 1; k < classes.size(); ++k)
        check(Histogram::HistogramInterval::IntervalComparer()(classes[k - 1], classes[k]));
    for (const auto& item : data.Items()) {
        check(item.strata.size() == data.StratificationVariables().size());
        check(item.intervals.size() == item.stdvalues.size() && item.intervals.size() <= classes.size());
        for (const auto& [c, v] : item.intervals)
            check(std::isfinite(v) && item.ValueOf(c) && *item.ValueOf(c) == v);
    }
}

bool sameItems(const Histogram::HistogramData& a, const Histogram::HistogramData& b)
{
    if (a.Items().size() != b.Items().size() || a.Intervals() != b.Intervals() ||
        a.StratificationVariables() != b.StratificationVariables() || a.CategoryVariable() != b.CategoryVariable())
        return false;
    for (size_t k = 0; k < a.Items().size(); ++k) {
        const auto &x = a.Items()[k], &y = b.Items()[k];
        if (x.time != y.time || x.category != y.category || x.strata != y.strata || x.intervals != y.intervals)
            return false;
    }
    return true;
}

// The reader's answer for the same text given as UTF-16: the data, or the refusal's line and reason.
void checkAsUtf16(const QByteArray& bytes, const std::optional<Histogram::HistogramData>& read, qint64 line,
                  const QString& reason)
{
    // Big-endian: a little-endian mark before a zero character would read as UTF-32's.
    QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = encoder.encode(Platform::DecodeText(bytes));
    try {
        const Histogram::HistogramData other = Histogram::DataUtilities::ParseDataHist(utf16, QStringLiteral("fuzz.txt"));
        check(read && sameItems(*read, other));
    } catch (const Histogram::HistogramFileLoadError& e) {
        check(!read && e.Line() == line && e.Reason() == reason);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<Histogram::HistogramData> read;
    try {
        read = Histogram::DataUtilities::ParseDataHist(bytes, QStringLiteral("fuzz.txt"));
    } catch (const Histogram::HistogramFileLoadError& e) {
        check(e.FileName() == QStringLiteral("fuzz.txt") && e.Line() >= 0);
        checkAsUtf16(bytes, std::nullopt, e.Line(), e.Reason());
        return 0;
    }
    checkAsUtf16(bytes, read, 0, QString());
    checkItems(*read);
    check(read->SelectedItems().size() == read->Items().size());
    check(!read->Intervals().empty() && !read->CategoryVariable().isEmpty());

    Kelvo::HistogramDisplayData single(*read);
    const auto cells = single.GetHistogramDetails();
    size_t withData = 0;
    for (const auto& [position, cell] : cells) {
        check(cell->GetDataRowCount() == int(read->Intervals().size()));
        check(cell->DataItems().Columns() == 2 && cell->Deviations().Rows() == cell->GetDataRowCount());
        for (int r = 0; r < cell->GetDataRowCount(); ++r)
            check(cell->Deviations()(r, 0) == 0.0);
        ++withData;
    }
    check(withData <= read->Items().size());

    Histogram::HistogramData averaged(*read);
    averaged.ComputeAverage();
    checkItems(averaged);
    check(averaged.Items().size() <= read->Items().size());
    check(read->Items().size() == 0 || averaged.Items().size() > 0);
    for (const auto& item : averaged.Items())
        for (const auto& [c, d] : item.stdvalues)
            check(!(d < 0));
    Kelvo::HistogramDisplayData average(averaged);
    average.isAverage = true;
    check(average.GetHistogramDetails().size() == withData);
    return 0;
}
