// What an average stratified graph window does with its chosen output files, as a process of its
// own for bench_output: merge FOLDER/run*.txt into a merged file of its own, read it straight into
// its averages (plots and stands, species, BA), wait for the file, and leave. Linked with the
// graph library only, so that the benchmark's own libraries do not load into the process measured.
// Prints one line: seconds=<merge+read+average> rows=<data lines read> groups=<averaged rows>
// sum_mean=<sum of the means> sum_std=<sum of the deviations> peak_kb=<peak RSS> base_kb=<RSS before>
#include "../BenchMemory.h"
#include "OutputRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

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
    QTemporaryDir merged; // the window's folder of its own
    const long base = Bench::StatusKb("VmRSS:");
    try {
        double seconds = 0;
        const Bench::Answer a = Bench::MergeReadAverageOutput(files, merged.path(), &seconds);
        std::printf("seconds=%.4f rows=%.0f groups=%.0f sum_mean=%.15e sum_std=%.15e peak_kb=%ld base_kb=%ld\n", seconds,
                    a.rows, a.groups, a.sumMean, a.sumStd, Bench::StatusKb("VmHWM:"), base);
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
