// Readers of outside files and of model consoles whose cost must stay linear in their input:
// text lines with each kind of line end, a console line that never ends, a project file with
// many comments. Compare the slope over the sizes (and CR against LF), not the absolute times.
#include "ConsoleReader.h"
#include "ProjectFile.h"
#include "TextFile.h"
#include "Utf8Lines.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>

namespace {

const char* const lineEnds[] = {"\n", "\r\n", "\r"};

QString textFile(int ending, qint64 megabytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines-%1-%2.txt").arg(ending).arg(megabytes));
    if (!QFile::exists(path)) {
        QByteArray line = "2001 1 A Oak 12.5 300.25 1200 17.5";
        line += lineEnds[ending];
        QByteArray bytes;
        bytes.reserve(megabytes << 20);
        while (bytes.size() < (megabytes << 20))
            bytes += line;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    return path;
}

// The output-file reader's line reader: LF, CR LF and lone CR lines must cost the same.
void BM_Utf8LineReader(benchmark::State& state)
{
    const QString path = textFile(int(state.range(0)), state.range(1));
    qint64 lines = 0;
    for (auto _ : state) {
        Platform::Utf8LineReader reader;
        reader.Open(path);
        std::string_view line;
        while (reader.ReadLine(line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * (state.range(1) << 20));
    state.SetLabel(state.range(0) == 0 ? "LF" : state.range(0) == 1 ? "CR LF" : "CR");
}
BENCHMARK(BM_Utf8LineReader)->ArgsProduct({{0, 1, 2}, {4, 16}})->Unit(benchmark::kMillisecond);

// The whole-file text reader, the same three line ends.
void BM_TextReader(benchmark::State& state)
{
    const QString path = textFile(int(state.range(0)), state.range(1));
    for (auto _ : state) {
        auto lines = Platform::ReadAllLines(path);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * (state.range(1) << 20));
    state.SetLabel(state.range(0) == 0 ? "LF" : state.range(0) == 1 ? "CR LF" : "CR");
}
BENCHMARK(BM_TextReader)->ArgsProduct({{0, 2}, {4, 16}})->Unit(benchmark::kMillisecond);

// A model that writes megabytes without a line end, in the pipe's pieces of 4 KB.
void BM_ConsoleLineWithoutEnd(benchmark::State& state)
{
    const QByteArray piece(4096, 'x');
    const qint64 pieces = (state.range(0) << 20) / piece.size();
    for (auto _ : state) {
        std::atomic<qint64> handed{0};
        Kelvo::ConsoleReader reader([&](const QString& l) { handed += l.size(); });
        reader.start();
        for (qint64 k = 0; k < pieces; ++k)
            reader.feed(0, piece);
        reader.finish();
        benchmark::DoNotOptimize(handed.load());
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConsoleLineWithoutEnd)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();

// A project of one simulation with as many initialization files as comments, one on each.
void BM_ProjectFileWithComments(benchmark::State& state)
{
    static QTemporaryDir dir;
    const qint64 n = state.range(0);
    const QString path = dir.filePath(QStringLiteral("p%1.pro").arg(n));
    if (!QFile::exists(path)) {
        QStringList sims{QStringLiteral("S1"), QStringLiteral("model")};
        QString init;
        Kelvo::CommentList list;
        for (qint64 k = 0; k < n; ++k) {
            init += QStringLiteral("init%1.txt\n").arg(k);
            auto c = std::make_shared<Kelvo::Comment>();
            c->Component_Text = QStringLiteral("init%1.txt").arg(k);
            c->Text = QStringLiteral("comment %1").arg(k);
            list << c;
        }
        sims << init << QString() << QStringLiteral("out\n");
        Kelvo::ProjectFile::Write(path, sims, {list});
    }
    for (auto _ : state) {
        QStringList sims;
        Kelvo::CommentListList comments;
        Kelvo::ProjectFile::Read(path, sims, comments);
        benchmark::DoNotOptimize(comments);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ProjectFileWithComments)->RangeMultiplier(4)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
