// bench_histogram's whole-process run of our side: merges, reads and averages the histogram
// data files FOLDER/run*.txt, as an average window does, and prints what it found in the form
// pandas_histogram.py prints. Linked like the program itself.
#include "HistogramRun.h"

#include <QDir>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: histogram_program FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("run*.txt")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    try {
        const Bench::Answer a = Bench::MergeReadAverage(files);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("seconds=%.4f rows=%.0f groups=%.0f means=%.17g deviations=%.17g\n", seconds, a.rows, a.groups,
                    a.sumMean, a.sumStd);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
