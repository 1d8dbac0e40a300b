#include "MainWindowLog.h"

#include "WindowLogTraceListener.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace Kelvo {
namespace {

// Every log entry is one line of the same height; its width is that of the widest line so far, so
// that the list can use uniform item sizes (fast with very many lines) and still scroll sideways
// to the end of a long line.
class LogItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    qsizetype m_longest = 0; // characters of the longest line so far
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        // The log font is monospaced: a line's width follows from its length.
        const int charWidth = option.fontMetrics.horizontalAdvance(QLatin1Char('M'));
        const int widest = static_cast<int>(std::min<qsizetype>(m_longest, 100000)) * charWidth + 8;
        return QSize(std::max(base.width(), widest), 14);
    }

protected:
    // An entry that ends with a line feed ("-All simulations are completed\n") shows as its one
    // line, not as an elided second line; the entry itself keeps its text.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        while (!option->text.isEmpty()
               && (option->text.back() == QLatin1Char('\n') || option->text.back() == QLatin1Char('\r')
                   || option->text.back() == QChar::LineSeparator))
            option->text.chop(1);
    }
};

void widen(QListWidget* list, qsizetype longest)
{
    if (auto* delegate = dynamic_cast<LogItemDelegate*>(list->itemDelegate()))
        delegate->m_longest = std::max(delegate->m_longest, longest);
}

} // namespace

// Lines on their way to the list. Shared with the trace listener, so that a writer still
// holding it after the log is gone finds a null list and drops its line.
struct MainWindowLog::Queue {
    QMutex mutex;
    QStringList pending;
    bool scheduled = false;
    QListWidget* list = nullptr; // null once the log is gone
    QThread* uiThread = nullptr;
    bool refreshScheduled = false; // UI thread only

    static void post(const std::shared_ptr<Queue>& q, const QString& msg)
    {
        if (msg.isNull())
            return;
        if (QThread::currentThread() == q->uiThread) {
            QListWidget* list;
            QStringList waiting;
            {
                QMutexLocker lock(&q->mutex);
                list = q->list;
                waiting = q->takeLocked(std::numeric_limits<qsizetype>::max());
            }
            if (!list)
                return;
            // Lines posted earlier go first, then this one, at once.
            if (!waiting.isEmpty())
                append(q, list, waiting);
            widen(list, msg.size());
            list->addItem(msg);
            selectLast(q, list);
            return;
        }
        QMutexLocker lock(&q->mutex);
        if (!q->list)
            return;
        q->pending << msg;
        if (!q->scheduled) {
            q->scheduled = true;
            // Posting does not wait for the UI thread.
            QMetaObject::invokeMethod(q->list, [q] { drain(q); }, Qt::QueuedConnection);
        }
    }

    // On the UI thread: appends the waiting lines, a batch per turn of the event loop.
    static void drain(const std::shared_ptr<Queue>& q)
    {
        QListWidget* list;
        QStringList lines;
        {
            QMutexLocker lock(&q->mutex);
            list = q->list;
            lines = q->takeLocked(Batch);
            if (q->pending.isEmpty())
                q->scheduled = false;
            else if (list)
                QMetaObject::invokeMethod(list, [q] { drain(q); }, Qt::QueuedConnection);
        }
        if (list && !lines.isEmpty())
            append(q, list, lines);
    }

    static void append(const std::shared_ptr<Queue>& q, QListWidget* list, const QStringList& lines)
    {
        qsizetype longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        widen(list, longest);
        list->addItems(lines);
        selectLast(q, list);
    }

    // Makes the last entry current at once; its selection, the scroll to it and the repaint
    // follow in the next turn of the event loop. Told of each new current or selected entry, the
    // view would lay out all entries to find it, and a burst of lines in one turn would pay that
    // (and the selection's own bookkeeping) per line: the selection model stays quiet here
    // (nothing else listens to it) and the view catches up once.
    static void selectLast(const std::shared_ptr<Queue>& q, QListWidget* list)
    {
        {
            const QSignalBlocker quiet(list->selectionModel());
            list->selectionModel()->setCurrentIndex(list->model()->index(list->count() - 1, 0),
                                                    QItemSelectionModel::NoUpdate);
        }
        if (!q->refreshScheduled) {
            q->refreshScheduled = true;
            scheduleRefresh(q, list, 0);
        }
    }

    static void scheduleRefresh(const std::shared_ptr<Queue>& q, QListWidget* list, int delayMs)
    {
        QTimer::singleShot(delayMs, list, [q] { refresh(q); });
    }

    // Selects the current entry, brings it into view and repaints. A long list is laid out a batch of
    // entries per turn of the event loop, so that the window keeps answering; until the layout
    // has reached the current entry there is nowhere to scroll to, and the refresh waits.
    static void refresh(const std::shared_ptr<Queue>& q)
    {
        QListWidget* list;
        {
            QMutexLocker lock(&q->mutex);
            list = q->list;
        }
        if (!list)
            return;
        const QModelIndex current = list->currentIndex();
        if (current.isValid() && !list->selectionModel()->isSelected(current))
            list->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        if (current.isValid() && !list->visualRect(current).isValid()) {
            scheduleRefresh(q, list, 10);
            return;
        }
        q->refreshScheduled = false;
        list->scrollTo(current);
        list->viewport()->update();
    }

    QStringList takeLocked(qsizetype max)
    {
        if (pending.size() <= max) {
            QStringList all;
            all.swap(pending);
            return all;
        }
        QStringList head = pending.mid(0, max);
        pending.remove(0, max);
        return head;
    }
};
MainWindowLog::MainWindowLog(QListWidget* list)
    : m_queue(std::make_shared<Queue>())
{
    m_queue->list = list;
    m_queue->uiThread = list->thread();
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSizeF(8.25);
    list->setFont(mono);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(382, 212);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(static_cast<int>(Batch));
    list->setItemDelegate(new LogItemDelegate(list));
}

MainWindowLog::~MainWindowLog()
{
    if (m_listener)
        m_listener->Detach();
    QMutexLocker lock(&m_queue->mutex);
    m_queue->list = nullptr;
    m_queue->pending.clear();
}

void MainWindowLog::Attach()
{
    if (m_listener)
        return;
    m_listener = std::make_unique<WindowLogTraceListener>();
    m_listener->setOnWriteTrace([q = m_queue](const QString& msg) { Queue::post(q, msg); });
    m_listener->Attach();
}

void MainWindowLog::Post(const QString& line) { Queue::post(m_queue, line); }

} // namespace Kelvo
