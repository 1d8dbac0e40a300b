// What an average stratified graph window does with its chosen output files, as a process of its
// own for bench_output: merge FOLDER/run*.txt into a merged file of its own, read it straight into
// its averages (plots and stands, species, BA), wait for the file, and leave. Linked with the
// graph library only, so that the benchmark's own libraries do not load into the process measured.
// Prints one line: seconds=<merge+read+average> rows=<data lines read> groups=<averaged rows>
// sum_mean=<sum of the means> sum_std=<sum of the deviations> peak_kb=<peak RSS> base_kb=<RSS before>
#include "../BenchMemory.h"
#include "GraphDataFile.h"
#include "InputDataLine.h"
#include "MergedAverageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <exception>

using namespace Kelvo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: output_program FOLDER\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStringList files;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : folder.entryList({QStringLiteral("run*.txt")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    const GraphDataFile::VariableDialog choose = [](const GraphDataFile::VariableLists& lists,
                                                    GraphDetails::GraphTypeParameter, const QString&, const QStringList&) {
        // Plot and Stand; Species; BA
        return GraphDataFile::VariableChoice{true, false, {lists[0], {lists[1][0]}, {lists[2][0]}}, "bench"};
    };
    QTemporaryDir merged; // the window's folder of its own
    const long base = Bench::StatusKb("VmRSS:");
    try {
        const auto t0 = std::chrono::steady_clock::now();
        const auto written = MergedAverageFile::MergeKept(files, MergedAverageFile::Variant::Line, merged.path());
        InputDataLine data;
        GraphDetails::GraphTypeParameter shape = GraphDetails::GraphTypeParameter::stratifiedGraph;
        if (GraphDataFile::ReadAverageFile(shape, files, written->path, data, choose, nullptr, written.get()) !=
            LoadOutcome::Read) {
            std::fprintf(stderr, "the merged file was not read\n");
            return 1;
        }
        written->Finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // the lines read: every line of the merged text holds one row
        long long rows = 0;
        for (const std::string& piece : written->pieces)
            for (const char c : piece)
                rows += c == '\n';
        double sumMean = 0, sumStd = 0;
        for (const InputDataLine::Item& item : data.ItemList()) {
            sumMean += item.var;
            sumStd += item.stddev;
        }
        std::printf("seconds=%.4f rows=%lld groups=%zu sum_mean=%.15e sum_std=%.15e peak_kb=%ld base_kb=%ld\n", seconds,
                    rows, data.ItemList().size(), sumMean, sumStd, Bench::StatusKb("VmHWM:"), base);
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
