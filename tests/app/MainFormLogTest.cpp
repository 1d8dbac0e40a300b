/*
 * Checks how lines written through Trace reach the main window's lbLog list. Lines written on the
 * UI thread are appended during the call, while lines from other threads wait until the UI thread
 * processes events or writes a line itself, so the worker tests pump events or call waitForLog
 * before they count. Loading the window logs a start line of its own, which is why expected counts
 * and indexes are shifted by one.
 */
#include "MainFormTestSupport.h"

#include "Trace.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QThread>
#include <QRegularExpression>
#include <atomic>
#include <thread>

using Platform::Trace;

TEST_F(MainFormTest, LinesBeforeTheWindowLoadsAreNotShown)
{
    // The false holds back the load step, so the first line is written while the form exists but
    // is not loaded yet.
    start(std::nullopt, false);
    Trace::WriteLine(QStringLiteral("too early"));
    form->KelvoMainForm_Load();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Application started \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
}

TEST_F(MainFormTest, UiThreadLinesAreAppendedAtOnce)
{
    start();
    Trace::WriteLine(QStringLiteral("one"));
    Trace::DebugWriteLine(QStringLiteral("two"));
    Trace::WriteLine(QString());                // null: dropped
    Trace::WriteLine(QString(QLatin1String(""))); // empty: one empty entry
    Trace::WriteLine(QStringLiteral("-All simulations are completed\n"));
    // A null string handed straight to the handler is dropped too, so the six calls above leave
    // four entries.
    form->OnWriteTraceHandler(QString());
    const QStringList lines = logLines().mid(1);
    // QString() compares equal to an empty string, so the third entry matches the line written as
    // "". A trailing newline stays part of its entry.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QString(),
                                  QStringLiteral("-All simulations are completed\n")}));
    EXPECT_EQ(form->findChild<QListWidget*>("lbLog")->currentRow(), form->findChild<QListWidget*>("lbLog")->count() - 1);
}

TEST_F(MainFormTest, WorkerLinesArriveInOrderWithoutBlockingTheWorker)
{
    start();
    constexpr int N = 20000;
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        for (int i = 0; i < N; ++i)
            Trace::WriteLine(QStringLiteral("line %1").arg(i));
        Trace::WriteLine(QString()); // the end of a console stream
        workerDone = true;
    });
    // The worker never waits for the UI thread, which processes no events until it is done.
    worker.join();
    EXPECT_TRUE(workerDone);
    // No events have run since the worker began, so its 20000 lines still wait and the list holds
    // the start line alone.
    EXPECT_EQ(form->findChild<QListWidget*>("lbLog")->count(), 1);
    Trace::WriteLine(QStringLiteral("from the UI thread")); // the waiting lines go first
    // N + 2 is 20002: the start line, 20000 worker lines and the UI line. The worker's null line
    // adds nothing.
    waitForLog(N + 2);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), N + 2);
    for (int i = 0; i < N; ++i)
        ASSERT_EQ(lines[i + 1], QStringLiteral("line %1").arg(i));
    EXPECT_EQ(lines.last(), QStringLiteral("from the UI thread"));
    EXPECT_EQ(form->findChild<QListWidget*>("lbLog")->currentRow(), N + 1);
}

TEST_F(MainFormTest, TwoWritersKeepTheirOwnOrder)
{
    start();
    constexpr int N = 3000;
    auto writer = [](const QString& tag) {
        for (int i = 0; i < N; ++i)
            Trace::WriteLine(tag + QString::number(i));
    };
    // std::thread copies its arguments, so each writer's reference is bound to a tag that its own
    // thread keeps.
    std::thread a(writer, QStringLiteral("a")), b(writer, QStringLiteral("b"));
    // Meanwhile the UI thread keeps writing and draining.
    for (int i = 0; i < 50; ++i) {
        Trace::WriteLine(QStringLiteral("ui") + QString::number(i));
        QCoreApplication::processEvents();
    }
    a.join();
    b.join();
    waitForLog(1 + 2 * N + 50);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1 + 2 * N + 50);
    int next[3] = {0, 0, 0};
    for (const QString& l : lines.mid(1)) {
        // The "ui" prefix has to be tested for, as the other test would count such a line as one
        // of b's. For example "b17" gives k = 1, and its number 17 must equal next[1]; the three
        // writers may interleave freely.
        const int k = l.startsWith(QStringLiteral("ui")) ? 2 : (l[0] == QLatin1Char('a') ? 0 : 1);
        ASSERT_EQ(l.mid(k == 2 ? 2 : 1).toInt(), next[k]) << l.toStdString();
        ++next[k];
    }
}

TEST_F(MainFormTest, LinesAfterTheWindowIsGoneAreDropped)
{
    start();
    // A model's output reader writing all the time: its lines reach the log while the window is there.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread worker([&] {
        while (!stop) {
            Trace::WriteLine(QStringLiteral("late %1").arg(written.load()));
            ++written;
        }
    });
    QElapsedTimer t;
    t.start();
    // Both waiting loops share this timer: this one gives up after 10 seconds, the later one 20
    // seconds after the same start.
    while (!logLines().filter(QStringLiteral("late ")).size() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(logLines().filter(QStringLiteral("late ")).isEmpty());

    // The window goes while lines are written and others still wait to be appended.
    QPointer<QListWidget> log = form->findChild<QListWidget*>(QStringLiteral("lbLog"));
    ASSERT_TRUE(log);
    form.reset();
    EXPECT_TRUE(log.isNull());
    // Read after the window is destroyed, so reaching 1000 more proves that the worker kept
    // writing without it.
    const int atClose = written;
    std::atomic<int> seenAfter{0};
    // The listener holds seenAfter by reference, so it has to be removed before the test returns,
    // and the worker is joined before that.
    const int counting = Trace::AddListener([&](const QString& line) {
        if (line.startsWith(QStringLiteral("late ")))
            ++seenAfter;
    });
    // Lines keep coming, and whatever was on its way to the log is delivered to no one.
    while (written < atClose + 1000 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    stop = true;
    worker.join();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    Trace::RemoveListener(counting);
    EXPECT_GT(seenAfter.load(), 0); // the trace facility goes on for its other listeners

    // The next window's log holds its own lines only: nothing of the last one's is carried over.
    start();
    Trace::WriteLine(QStringLiteral("next"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).left(300).toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Application started ")));
    EXPECT_EQ(lines[1], QStringLiteral("next"));
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(MainFormTest, ClosingLogsTheClosingLine)
{
    start();
    form->exitTsItem_Click();
    const QString last = logLines().last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Application closing "))) << last.toStdString();
    // Comparing lengths with a sample line checks the width of the time stamp without depending on
    // the clock.
    EXPECT_EQ(last.size(), QStringLiteral("Application closing 2017-03-01 17:45").size());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, LongLinesCanBeScrolledTo)
{
    start();
    form->show();
    for (int i = 0; i < 5; ++i)
        Trace::WriteLine(QStringLiteral("short"));
    // The wide line lands in row 6 of 0 to 11, neither last nor current, so the scroll range must
    // take earlier rows into account.
    Trace::WriteLine(QString(400, QLatin1Char('x')));
    for (int i = 0; i < 5; ++i)
        Trace::WriteLine(QStringLiteral("short"));
    QCoreApplication::processEvents();
    EXPECT_GT(form->findChild<QListWidget*>("lbLog")->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(form->findChild<QListWidget*>("lbLog")->currentRow(), 11);
}

TEST_F(MainFormTest, HorizontalScrollBarOnlyWhenALineIsWiderThanTheList)
{
    start();
    // A child widget is not visible until its window is shown; without this the first check would
    // pass for any list and the last one would fail.
    form->show();
    Trace::WriteLine(QStringLiteral("short"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->findChild<QListWidget*>("lbLog")->horizontalScrollBar()->isVisible());
    Trace::WriteLine(QString(400, QLatin1Char('x')));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->findChild<QListWidget*>("lbLog")->horizontalScrollBar()->isVisible());
}
