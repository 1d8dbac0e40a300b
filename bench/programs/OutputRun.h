#pragma once
// The work that bench_output times on the program's side, in process (bench_output.cpp) and as a
// process of its own (output_program.cpp): the output files merged into a merged file in a
// folder of the window's own, read straight into their averages (plots and stands, species, BA),
// and the file waited for; and what it found, to be checked against the peers' answers.
#include "../BenchPeers.h"
#include "GraphDataFile.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Bench {

// The variable dialog's answer: Plot, Stand; Species; BA.
inline Kelvo::GraphDataFile::VariableChoice ChooseOutputVariables(const Kelvo::GraphDataFile::VariableLists& lists,
                                                                  Kelvo::GraphDetails::GraphTypeParameter,
                                                                  const QString&, const QStringList&)
{
    return Kelvo::GraphDataFile::VariableChoice{true, false, {lists[0], {lists[1][0]}, {lists[2][0]}}, "bench"};
}

// One merge, read and average as an average graph window does it, into `folder`; its answer, and
// in `seconds` the time it took, the wait for the file included. Throws when the file is not read.
inline Answer MergeReadAverageOutput(const QStringList& files, const QString& folder, double* seconds = nullptr)
{
    using namespace Kelvo;
    const auto t0 = std::chrono::steady_clock::now();
    const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, folder);
    InputDataLine data;
    GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
    const LoadOutcome read =
        GraphDataFile::ReadAverageFile(shape, files, written->path, data, ChooseOutputVariables, nullptr, written.get());
    written->Finish();
    if (seconds)
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    QFile::remove(written->path);
    if (read != LoadOutcome::Read)
        throw std::runtime_error("the merged file was not read");
    Answer answer;
    // the lines read: every line of the merged text holds one row
    for (const std::string& piece : written->pieces)
        answer.rows += double(std::count(piece.begin(), piece.end(), '\n'));
    answer.groups = double(data.ItemList().size());
    for (const InputDataLine::Item& item : data.ItemList()) {
        answer.sumMean += item.var;
        answer.sumStd += item.stddev;
    }
    return answer;
}

} // namespace Bench
