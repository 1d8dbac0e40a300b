/*
 * Checks on which thread a call bound by TaskHelper::Create runs, and what its caller gets back:
 * the result, an exception, and the arguments as they stood at creation. The test thread plays the
 * UI thread, so a worker's marshalled call can finish only while that thread processes events,
 * which runOnWorker sees to. Tests with no widget start a bare thread and just join it, since
 * nothing there waits for the UI thread.
 */
#include "TaskHelper.h"
#include "LanguageHelper.h"
#include "LanguageString.h"

#include "TestUtil.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using Helper::TaskHelper;

namespace {
// Runs `work` on a worker thread while the UI thread keeps processing events.
void runOnWorker(const std::function<void()>& work)
{
    // Written by the worker and read by the UI thread without a lock, hence atomic.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // An exception leaving a std::thread ends the process, so a call that may throw has to be
        // caught inside the work itself.
        work();
        done = true;
    });
    // Joining straight away would deadlock: the worker waits for this thread to run its call, and
    // this thread would wait for the worker.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
}
} // namespace

TEST(TaskHelper, RunsAtOnceOnTheOwningThread)
{
    QWidget widget;
    QThread* ranOn = nullptr;
    int seen = 0;
    auto call = TaskHelper::Create(&widget, [&](int a) { ranOn = QThread::currentThread(); seen = a; }, 5);
    call(); // no event loop needed: no marshalling
    EXPECT_EQ(ranOn, QThread::currentThread());
    EXPECT_EQ(seen, 5);
}

TEST(TaskHelper, MarshalsToTheWidgetThreadAndWaits)
{
    QWidget widget;
    QThread* const ui = QThread::currentThread();
    QThread* ranOn = nullptr;
    QString joined;
    auto two = TaskHelper::Create(&widget, [&](QString a, int b) { ranOn = QThread::currentThread(); joined = a + QString::number(b); },
                                  QStringLiteral("x"), 2);
    // Each argument fills its own decimal place, so 1234 proves both that all four arrive and that
    // their order holds; -1 would mean the wrong thread.
    auto four = TaskHelper::Create(&widget, [&](int a, int b, int c, int d) { return QThread::currentThread() == ui ? a * 1000 + b * 100 + c * 10 + d : -1; },
                                   1, 2, 3, 4);
    int result = 0;
    QString afterReturn;
    runOnWorker([&] {
        two();
        afterReturn = joined; // the call has finished before the worker goes on
        result = four();
    });
    EXPECT_EQ(ranOn, ui);
    EXPECT_EQ(afterReturn, QStringLiteral("x2"));
    EXPECT_EQ(result, 1234);
}

TEST(TaskHelper, WithoutAWidgetRunsOnTheCallingThread)
{
    QObject plain; // not a window control: no marshalling
    std::thread::id ranOn;
    auto call = TaskHelper::Create(&plain, [&](int) { ranOn = std::this_thread::get_id(); }, 1);
    auto free = TaskHelper::Create([&](int, int, int, int) { return std::this_thread::get_id(); }, 1, 2, 3, 4);
    std::thread::id workerId, freeId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        call();
        freeId = free();
    });
    worker.join();
    EXPECT_EQ(ranOn, workerId);
    EXPECT_EQ(freeId, workerId);
}

TEST(TaskHelper, AnExceptionReachesTheCallerOnBothPaths)
{
    QWidget widget;
    auto failing = TaskHelper::Create(&widget, [](int a) { throw std::runtime_error("bad " + std::to_string(a)); }, 3);
    try {
        failing();
        FAIL() << "no exception on the owning thread";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "bad 3");
    }

    std::string caught;
    runOnWorker([&] {
        try {
            // The same callable runs a second time, now from the worker, so the exception has to
            // cross from the UI thread back to it.
            failing();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, "bad 3");
}

TEST(TaskHelper, ArgumentsAreKeptAsGiven)
{
    QString text = QStringLiteral("before");
    QString seen;
    auto call = TaskHelper::Create([&](QString s) { seen = s; }, text);
    text = QStringLiteral("after");
    call();
    EXPECT_EQ(seen, QStringLiteral("before"));
}

TEST(TaskHelper, AWindowClosedBeforeTheCallRanIsReportedToTheWorker)
{
    auto* widget = new QWidget;
    bool ran = false;
    auto call = TaskHelper::Create(widget, [&](int) { ran = true; }, 1);
    std::string caught;
    // A bare thread and not runOnWorker: processing events here would run the posted call before
    // the widget is deleted.
    std::thread worker([&] {
        try {
            call();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    });
    QThread::msleep(100); // the worker has posted the call and waits
    delete widget;        // the posted call goes with the window
    worker.join();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(caught.empty());
}

TEST(TaskHelper, WorkerReadsTheCurrentLanguageThroughTheUiThread)
{
    QWidget widget;
    const Helper::LanguageString pair(QStringLiteral("Cancel"), QStringLiteral("Annuler"));
    // The text is looked up when the call runs, not when it is created, so one callable gives
    // Cancel first and Annuler after the switch.
    auto read = TaskHelper::Create(&widget, [&](int, int, int, int) { return pair.Value(); }, 0, 0, 0, 0);
    QString english, french;
    runOnWorker([&] { english = read(); });
    Helper::LanguageHelper::setLanguage(QStringLiteral("Fran\u00E7ais"));
    runOnWorker([&] { french = read(); });
    Helper::LanguageHelper::setLanguage(QStringLiteral("English"));
    EXPECT_EQ(english, QStringLiteral("Cancel"));
    EXPECT_EQ(french, QStringLiteral("Annuler"));
}
