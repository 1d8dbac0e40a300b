// Time of one repaint of a line graph: a document of 5 series drawn into a 1920 x 1080 image.
// The worst case is the costliest shape of the ones drawn: the run checks that it is (the median
// CPU time of a repaint, its threads included, case by case) and fails when another shape costs
// more, or when the curve pixels and the painter do not draw it alike.
#include "BenchMain.h"
#include "BenchPeers.h"
#include "GraphData.h"
#include "LineGraph.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Shape { Smooth, SmallSteps, Jagged, Worst };

const char* nameOf(Shape shape)
{
    switch (shape) {
    case Shape::Smooth:
        return "smooth";
    case Shape::SmallSteps:
        return "every row moves a little";
    case Shape::Jagged:
        return "jagged";
    case Shape::Worst:
        return "worst: every row jumps far";
    }
    return "";
}

// smooth: growth curves as a model writes them; every row moves a little: each row a fraction of
// a pixel above or below the one before; jagged: most rows jump by a few pixels; worst: each row
// 40 units (tens of pixels) above or below the one before, so that every piece lights a long run
// of a column.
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
                + (shape == Shape::Jagged       ? 3 * std::sin(r * 0.37)
                       : shape == Shape::SmallSteps ? (r % 2 ? 0.15 : -0.15)
                       : shape == Shape::Worst      ? (r % 2 ? 20.0 : -20.0)
                                                    : 0.0);
    }
    d.SetYearMin(1900);
    d.SetYearMax(1900 + rows - 1);
    d.SetYrsIntrvls(1);
    d.AllocateLeftMarg();
    return d;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The CPU seconds of each repaint, its threads included, by case (curve pixels only).
std::map<std::string, std::vector<double>> g_seconds;

void drawFrames(benchmark::State& state, int rows, int pattern, Shape shape, bool curvePixels = true)
{
    const Kelvo::GraphData doc = makeDocument(rows, pattern, shape);
    QImage image(1920, 1080, QImage::Format_RGB32);
    const std::string label = std::to_string(rows) + " rows x 5 series, " + nameOf(shape)
        + (pattern == 0 ? ", solid" : ", dashed") + (curvePixels ? "" : ", every piece to the painter");
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        QPainter p(&image);
        Kelvo::LineGraph graph(nullptr);
        graph.SetCurvePixels(curvePixels);
        graph.DrawGraphic(p, image.rect(), doc);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        if (curvePixels && rows == 100000)
            g_seconds[label].push_back(cpuSeconds() - t0);
    }
    state.SetLabel(label);
}

void BM_Render100kDashed(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::Smooth); }
void BM_Render100kSolid(benchmark::State& state) { drawFrames(state, 100000, 0, Shape::Smooth); }
void BM_Render100kSmallStepsDashed(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::SmallSteps); }
void BM_Render100kSmallStepsSolid(benchmark::State& state) { drawFrames(state, 100000, 0, Shape::SmallSteps); }
void BM_Render100kJagged(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::Jagged); }
void BM_Render100kJaggedSolid(benchmark::State& state) { drawFrames(state, 100000, 0, Shape::Jagged); }
void BM_Render100kWorstDashed(benchmark::State& state) { drawFrames(state, 100000, -1, Shape::Worst); }
void BM_Render100kWorstSolid(benchmark::State& state) { drawFrames(state, 100000, 0, Shape::Worst); }

QImage drawn(const Kelvo::GraphData& doc, bool curvePixels)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter p(&image);
    Kelvo::LineGraph graph(nullptr);
    graph.SetCurvePixels(curvePixels);
    graph.DrawGraphic(p, image.rect(), doc);
    p.end();
    return image;
}

// The same worst case with every piece handed to the painter, as before the curve pixels; the
// two pictures must be the same, pixel for pixel.
void BM_Render100kWorstSolidPainter(benchmark::State& state)
{
    drawFrames(state, 100000, 0, Shape::Worst, false);
    const Kelvo::GraphData doc = makeDocument(100000, 0, Shape::Worst);
    if (drawn(doc, true) != drawn(doc, false)) {
        Bench::Mismatches().push_back("the curve pixels and the painter drew the worst case differently");
        state.SkipWithError(Bench::Mismatches().back().c_str());
    }
}
void BM_Render500Dashed(benchmark::State& state) { drawFrames(state, 500, -1, Shape::Smooth); }

} // namespace

BENCHMARK(BM_Render100kDashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kSolid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kSmallStepsDashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kSmallStepsSolid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kJagged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kJaggedSolid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kWorstDashed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kWorstSolid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render100kWorstSolidPainter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render500Dashed)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    RunBenchmarksWithQt(argc, argv);
    // the worst case must be the costliest of the shapes drawn
    std::string costliest;
    double most = -1, worst = -1;
    for (const auto& [label, seconds] : g_seconds) {
        const double m = Bench::UpperMedian(seconds);
        std::printf("%-70s %8.2f ms (CPU, median)\n", label.c_str(), m * 1e3);
        if (label.find("worst") != std::string::npos)
            worst = std::max(worst, m);
        if (m > most) {
            most = m;
            costliest = label;
        }
    }
    if (!Bench::Mismatches().empty())
        return Bench::ReportMismatches();
    if (worst < 0)
        return 0; // the worst case was not run
    if (costliest.find("worst") == std::string::npos) {
        std::fprintf(stderr, "MISMATCH: the costliest case is \"%s\" (%.2f ms), not the worst case (%.2f ms)\n",
                     costliest.c_str(), most * 1e3, worst * 1e3);
        return 1;
    }
    std::printf("the worst case is the costliest: %.2f ms\n", worst * 1e3);
    return 0;
}
