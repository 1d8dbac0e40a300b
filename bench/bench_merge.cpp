// The merged average file of output files with many columns: each merged column is looked up in
// every file's own header. Two files of N columns (the second in reverse order, so that the
// columns lie everywhere in its header) and a few data lines.
#include "BenchMain.h"
#include "MergedAverageFile.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Kelvo;

namespace {

QString writeWide(const QTemporaryDir& dir, const QString& name, int columns, bool reversed)
{
    QByteArray header = "Year";
    for (int k = 0; k < columns; ++k)
        header += " V" + QByteArray::number(reversed ? columns - 1 - k : k);
    QByteArray text = header + "\n";
    for (int year = 0; year < 4; ++year) {
        QByteArray line = QByteArray::number(2000 + 5 * year);
        for (int k = 0; k < columns; ++k)
            line += ' ' + QByteArray::number(k % 97);
        text += line + '\n';
    }
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        abort();
    return path;
}

void BM_MergeWideFiles(benchmark::State& state)
{
    const int columns = int(state.range(0));
    QTemporaryDir dir;
    const QStringList files{writeWide(dir, "a.txt", columns, false), writeWide(dir, "b.txt", columns, true)};
    for (auto _ : state) {
        const QString merged = MergedAverageFile::Merge(files, MergedAverageFile::Variant::Line, dir.path());
        benchmark::DoNotOptimize(merged);
    }
    // Checked: the merged header names every column once, the time column first.
    const QList<QStringList> headers =
        MergedAverageFile::ReadHeaders({MergedAverageFile::TemporaryFilePath(files.first(), dir.path())});
    if (headers.first().size() != columns + 1 || headers.first().first() != QStringLiteral("Year"))
        state.SkipWithError("wrong merged header");
    state.counters["columns"] = columns;
}

} // namespace

BENCHMARK(BM_MergeWideFiles)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunBenchmarksWithQt(argc, argv); }
