// Loading a label file whose entries alias one large text: the time and the memory it takes,
// for a growing number of aliases. The memory should stay near the size of the file itself.
#include "BenchMain.h"
#include "BenchMemory.h"
#include "Languages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// "Interface.lng" with one text of `bytes` bytes, anchored once and aliased by `aliases` entries.
QByteArray aliasedFile(int aliases, int bytes)
{
    QByteArray file = "English:\n  - {name: \"n0\", text: &big " + QByteArray(bytes, 'x') + ", desc: \"\"}\n";
    for (int i = 1; i <= aliases; ++i)
        file += "  - {name: \"n" + QByteArray::number(i) + "\", text: *big, desc: *big}\n";
    return file;
}

void BM_LabelFileOfAliases(benchmark::State& state)
{
    const int aliases = int(state.range(0));
    const int bytes = int(state.range(1));
    QTemporaryDir dir, empty;
    {
        QFile f(dir.filePath(Languages::InterfaceFileName()));
        if (!f.open(QIODevice::WriteOnly) || f.write(aliasedFile(aliases, bytes)) < 0) {
            state.SkipWithError("could not write the label file");
            return;
        }
    }
    const QString saved = QDir::currentPath();
    double peakMb = 0, keptMb = 0;
    for (auto _ : state) {
        QDir::setCurrent(dir.path());
        Bench::ResetPeak();
        const long base = Bench::StatusKb("VmRSS:");
        Languages::LoadLabelsByLanguage(QStringLiteral("English"));
        keptMb = (Bench::StatusKb("VmRSS:") - base) / 1024.0;
        peakMb = (Bench::StatusKb("VmHWM:") - base) / 1024.0;
        benchmark::DoNotOptimize(Languages::LabelTable().size());
        state.PauseTiming();
        QDir::setCurrent(empty.path());
        Languages::LoadLabelsByLanguage(QStringLiteral("English")); // empties the table
        state.ResumeTiming();
    }
    QDir::setCurrent(saved);
    state.counters["file_MB"] = double(aliasedFile(aliases, bytes).size()) / (1 << 20);
    state.counters["peak_MB"] = peakMb;
    state.counters["kept_MB"] = keptMb;
}

} // namespace

// 50, 200 and 800 aliases of a text of 1 MB.
BENCHMARK(BM_LabelFileOfAliases)->Args({50, 1 << 20})->Args({200, 1 << 20})->Args({800, 1 << 20})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }
