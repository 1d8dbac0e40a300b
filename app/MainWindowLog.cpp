#include "MainWindowLog.h"

#include "WindowLogTraceListener.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QMutex>
#include <QMutexLocker>
#include <QStyledItemDelegate>
#include <QThread>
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
    int m_widest = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        return QSize(std::max(base.width(), m_widest), 14);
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

void append(QListWidget* list, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (auto* delegate = dynamic_cast<LogItemDelegate*>(list->itemDelegate())) {
        // The log font is monospaced: a line's width follows from its length.
        qsizetype longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, line.size());
        const int charWidth = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('M'));
        delegate->m_widest =
            std::max(delegate->m_widest, static_cast<int>(std::min<qsizetype>(longest, 100000)) * charWidth + 8);
    }
    list->addItems(lines);
    list->setCurrentRow(list->count() - 1);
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

    static void post(const std::shared_ptr<Queue>& q, const QString& msg)
    {
        if (msg.isNull())
            return;
        if (QThread::currentThread() == q->uiThread) {
            QListWidget* list;
            {
                QMutexLocker lock(&q->mutex);
                list = q->list;
            }
            if (!list)
                return;
            // Lines posted earlier go first, then this one, at once.
            QStringList lines = q->take(std::numeric_limits<qsizetype>::max());
            lines << msg;
            append(list, lines);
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
        if (list)
            append(list, lines);
    }

    QStringList take(qsizetype max)
    {
        QMutexLocker lock(&mutex);
        return takeLocked(max);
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
