// Time of one repaint of a line graph: a document of 5 series drawn into a 1920 x 1080 image.
#include "BenchMain.h"
#include "GraphData.h"
#include "LineGraph.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

enum class Shape { Smooth, Jagged, EveryRowMoves };

// smooth: growth curves as a model writes them; jagged: most rows jump by a pixel or more;
// every row moves: the worst case, each row a few pixels above or below the one before.
Kelvo::GraphData makeDocument(int rows, int pattern, Shape shape)
{
    Kelvo::GraphData d;
    d.AllocateDataLabels(6);
    d.DataLabels()[0] = QStringLiteral("Year");
    d.Details().Items[0].LabelName = QStringLiteral("Year");
    for (int s = 1; s <= 5; ++s) {
        d.DataLabels()[s] = QStringLiteral("Series %1").arg(s);
        auto& item = d.Details().Items[s];
        item.LabelName = d.DataLabels()[s];
        item.Selected = true;
        item.TraceColor = Platform::Color::FromArgb(40 * s, 255 - 40 * s, 120);
        item.LineStyle = pattern; // -1: each series its own pattern
    }
    d.AllocateDataItems(rows, 6);
    for (int r = 0; r < rows; ++r) {
        d.DataItems()(r, 0) = 1900 + r;
        for (int s = 1; s <= 5; ++s)
            d.DataItems()(r, s) = 100 * s + 40 * std::sin(r * 0.00005 * s)
                + (shape == Shape::Jagged          ? 3 * std::sin(r * 0.37)
                       : shape == Shape::EveryRowMoves ? (r % 2 ? 0.15 : -0.15)
                                                       : 0.0);
    }
    d.SetYearMin(1900);
    d.SetYearMax(1900 + rows - 1);
    d.SetYrsIntrvls(1);
    d.AllocateLeftMarg();
    return d;
}

void drawFrames(benchmark::State& state, int rows, int pattern, Shape shape, bool curvePixels = true)
{
    const Kelvo::GraphData doc = makeDocument(rows, pattern, shape);
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        Kelvo::LineGraph graph(nullptr);
        graph.SetCurvePixels(curvePixels);
        graph.DrawGraphic(p, image.rect(), doc);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::to_string(rows) + " rows x 5 series"
                   + (shape == Shape::Jagged ? ", jagged" : shape == Shape::EveryRowMoves ? ", every row moves" : ""));
}

void BM_Render100kDashed(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::Smooth); }
void BM_Render100kSolid(benchmark::State& state) { drawFrames(state, 100000, 0, Shape::Smooth); }
void BM_Render100kJagged(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::Jagged); }
void BM_Render100kWorstDashed(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::EveryRowMoves); }
void BM_Render100kWorstSolid(benchmark::State& state) { drawFrames(state, 100000, 0, Shape::EveryRowMoves); }
// The same worst case with every piece handed to the painter, as before the curve pixels.
void BM_Render100kWorstSolidPainter(benchmark::State& state)
{
    drawFrames(state, 100000, 0, Shape::EveryRowMoves, false);
}
void BM_Render500Dashed(benchmark::State& state) { drawFrames(state, 500, -1, Shape::Smooth); }

} // namespace

BENCHMARK(BM_Render100kDashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kSolid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kJagged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kWorstDashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kWorstSolid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kWorstSolidPainter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render500Dashed)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
