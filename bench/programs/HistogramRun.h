#pragma once
// The work that bench_histogram times on our side, in process (bench_histogram.cpp) and as a
// whole process (histogram_program.cpp): the histogram data files merged into one, as an average
// window does, read and averaged; and what it found, to be checked against the peer's answer.
#include "../BenchPeers.h"
#include "DataUtilities.h"
#include "MergedAverageFile.h"

#include <QFile>
#include <QStringList>

namespace Bench {

// The answer: the rows read from the merged file; the groups, rows after the average (one per
// time, strata and category value); the sums of every class mean and of every class's
// population standard deviation.
inline Answer MergeReadAverage(const QStringList& files)
{
    const QString merged = Kelvo::MergedAverageFile::NeoFileMergerhistGraph(files);
    Histogram::HistogramData data = Histogram::DataUtilities::ReadDataHist(merged);
    QFile::remove(merged);
    Answer answer;
    answer.rows = double(data.Items().size());
    data.ComputeAverage();
    answer.groups = double(data.Items().size());
    for (const Histogram::HistogramData::Item& item : data.Items()) {
        for (const auto& entry : item.intervals)
            answer.sumMean += entry.second;
        for (const auto& entry : item.stdvalues)
            answer.sumStd += entry.second;
    }
    return answer;
}

} // namespace Bench
