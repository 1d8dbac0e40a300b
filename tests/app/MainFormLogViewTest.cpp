#include "MainFormTestSupport.h"

#include "Trace.h"

#include <QElapsedTimer>
#include <thread>

using Platform::Trace;

namespace {

// Processes events until `done` holds or a few seconds have passed; returns `done`'s last answer.
template <class Done>
bool settle(Done done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

// However many lines arrive at once, and from whichever thread, the list ends showing the last
// one, selected alone.
TEST_F(MainFormTest, TheLastLineIsBroughtIntoViewAfterAFlood)
{
    constexpr int N = 12000; // more lines than one turn of the event loop appends
    for (const bool fromWorker : {false, true}) {
        SCOPED_TRACE(fromWorker ? "worker thread" : "UI thread");
        start();
        form->show();
        const auto write = [] {
            for (int i = 0; i < N; ++i)
                Trace::WriteLine(QStringLiteral("line %1").arg(i));
        };
        if (fromWorker) {
            std::thread worker(write);
            worker.join();
        } else {
            write();
        }
        QListWidget* list = form->findChild<QListWidget*>("lbLog");
        const auto lastInView = [list] {
            return list->count() == N + 1
                   && list->viewport()->rect().contains(list->visualItemRect(list->item(N)));
        };
        EXPECT_TRUE(settle(lastInView)) << list->count() << " lines, last at y "
                                        << list->visualItemRect(list->item(list->count() - 1)).y();
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(N)});
    }
}
