// The program's start as bench_startup measures it: what main() does, then leave once the main
// window is exposed. Linked like the program itself, so that the benchmark's own libraries do
// not load into the process measured.
#include "ApplicationFont.h"
#include "KelvoMainForm.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool phases = qEnvironmentVariableIsSet("BENCH_STARTUP_PHASES");
    const auto t0 = std::chrono::steady_clock::now();
    auto mark = [&](const char* what) {
        if (phases)
            std::fprintf(stderr, "%-12s %.1f ms\n", what,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    QApplication app(argc, argv);
    mark("application");
    Kelvo::SetApplicationFont();
    Kelvo::KelvoMainForm form(std::nullopt);
    mark("window made");
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    mark("shown");
    _exit(QApplication::activeModalWidget() ? 3 : 0);
}
