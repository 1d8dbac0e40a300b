#pragma once
#include <QApplication>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a headless Qt application (widgets and fonts need one).
inline int RunBenchmarksWithQt(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
