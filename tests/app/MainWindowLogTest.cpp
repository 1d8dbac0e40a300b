/*
 * Exercises the path of a log line into a QListWidget. A line posted on the widget's own thread is
 * appended at once, while lines from another thread wait until the event loop delivers them in
 * batches. Trace output joins this path only after Attach, and destroying the log drops whatever
 * still waits.
 */
#include "MainWindowLog.h"

#include "TestUtil.h"
#include "Trace.h"

#include <QCoreApplication>
#include <QListWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using Kelvo::MainWindowLog;

namespace {

QStringList entries(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

} // namespace

TEST(MainWindowLog, TraceLinesReachTheListOnlyOnceAttached)
{
    QListWidget list;
    MainWindowLog log(&list);
    Platform::Trace::WriteLine(QStringLiteral("before"));
    EXPECT_EQ(list.count(), 0);
    log.Attach();
    log.Attach(); // a second call adds no second listener
    Platform::Trace::WriteLine(QStringLiteral("after"));
    Platform::Trace::DebugWriteLine(QStringLiteral("debug"));
    EXPECT_EQ(entries(list), (QStringList{QStringLiteral("after"), QStringLiteral("debug")}));
    EXPECT_EQ(list.currentRow(), 1);
}

TEST(MainWindowLog, AFloodFromAWorkerArrivesInBatchesAndInOrder)
{
    QListWidget list;
    MainWindowLog log(&list);
    // Two full batches plus 7 lines, so delivery needs at least three turns and ends on a partial
    // batch.
    const int n = static_cast<int>(MainWindowLog::Batch) * 2 + 7;
    std::thread worker([&] {
        for (int i = 0; i < n; ++i)
            log.Post(QString::number(i));
    });
    worker.join();
    EXPECT_EQ(list.count(), 0); // nothing touched the list from the worker
    // One turn of the event loop appends one batch, so the window stays responsive.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list.count(), MainWindowLog::Batch);
    // The cap of five turns ends the loop if lines were lost, and the count check below then
    // fails.
    for (int turn = 0; turn < 5 && list.count() < n; ++turn)
        QCoreApplication::sendPostedEvents();
    ASSERT_EQ(list.count(), n);
    for (int i = 0; i < n; i += 997)
        ASSERT_EQ(list.item(i)->text(), QString::number(i));
}

TEST(MainWindowLog, LinesStillWaitingWhenTheLogGoesAreDropped)
{
    QListWidget list;
    auto log = std::make_unique<MainWindowLog>(&list);
    log->Attach();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop)
            Platform::Trace::WriteLine(QStringLiteral("late"));
    });
    // Waiting for the first line proves the worker is writing through the log before it is
    // destroyed.
    while (list.count() == 0)
        QCoreApplication::processEvents();
    log.reset(); // while the worker writes
    // Taken right after destruction, so a line delivered later by the remaining events would raise
    // the count.
    const int shown = list.count();
    stop = true;
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.count(), shown);
}

TEST(MainWindowLog, AnEntryEndingInALineFeedShowsOneLine)
{
    QListWidget list;
    MainWindowLog log(&list);
    log.Post(QStringLiteral("-All simulations are completed\n"));
    log.Post(QStringLiteral("plain"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("-All simulations are completed\n")); // the entry keeps its text
    // Equal row heights show that the trailing line feed adds no second, empty line to the
    // display.
    EXPECT_EQ(list.sizeHintForRow(0), list.sizeHintForRow(1));
}
