#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QListWidget;

namespace Kelvo {

class WindowLogTraceListener;

// The main window's log: every trace and debug line becomes one entry of a list, whichever
// thread wrote it. A writer on another thread never touches the list: it queues the line and
// posts one drain call to the UI thread, which appends the waiting lines a batch at a time.
class MainWindowLog {
public:
    // Sets up `list` (monospaced font, one line per entry, scrolls sideways to a long line).
    // Made on the UI thread; `list` must outlive this object.
    explicit MainWindowLog(QListWidget* list);
    // Lines written after this are dropped, also those still waiting.
    ~MainWindowLog();
    MainWindowLog(const MainWindowLog&) = delete;
    MainWindowLog& operator=(const MainWindowLog&) = delete;

    // From now on every trace line reaches the list.
    void Attach();

    // The log sink: may be called on any thread. A null line is dropped; a line written on the
    // UI thread is appended at once (after the lines still waiting), a line from another thread
    // is posted to the UI thread.
    void Post(const QString& line);

    // Lines appended per turn of the event loop, so that a flood keeps the window responsive.
    static constexpr qsizetype Batch = 5000;

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
    std::unique_ptr<WindowLogTraceListener> m_listener;
};

} // namespace Kelvo
