#pragma once
// The work that bench_histogram times on our side, in process (bench_histogram.cpp) and as a
// whole process (histogram_program.cpp): the histogram data files merged into one, as an average
// window does, read and averaged; and what it found, to be checked against the peer's answer.
#include "DataUtilities.h"
#include "MergedAverageFile.h"

#include <QFile>
#include <QStringList>

namespace Bench {

struct HistogramAnswer {
    size_t rows = 0;       // rows read from the merged file
    size_t groups = 0;     // rows after the average: one per time, strata and category value
    double means = 0;      // the sum of every class mean
    double deviations = 0; // the sum of every class's population standard deviation
};

inline HistogramAnswer MergeReadAverage(const QStringList& files)
{
    const QString merged = Kelvo::MergedAverageFile::NeoFileMergerhistGraph(files);
    Histogram::HistogramData data = Histogram::DataUtilities::ReadDataHist(merged);
    QFile::remove(merged);
    HistogramAnswer answer;
    answer.rows = data.Items().size();
    data.ComputeAverage();
    answer.groups = data.Items().size();
    for (const Histogram::HistogramData::Item& item : data.Items()) {
        for (const auto& entry : item.intervals)
            answer.means += entry.second;
        for (const auto& entry : item.stdvalues)
            answer.deviations += entry.second;
    }
    return answer;
}

} // namespace Bench
