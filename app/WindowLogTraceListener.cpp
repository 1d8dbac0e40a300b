/*
 * Passes trace lines to one replaceable handler, on the thread that writes them. Attach registers
 * a callback that holds the shared state rather than the listener itself. Direct writes and traced
 * lines both end in the same raise call.
 */
#include "WindowLogTraceListener.h"

#include "Trace.h"

#include <QMutex>
#include <QMutexLocker>

namespace Kelvo {

// Shared with the trace facility's copy of the listener, so that a writer still running the
// listener after Detach never touches a destroyed object.
struct WindowLogTraceListener::Shared {
    QMutex mutex;
    std::shared_ptr<const WriteTraceEvent> handler;

    void raise(const QString& message)
    {
        // The handler is copied under the lock and called outside it, so it may itself trace or
        // replace the handler without deadlocking on this mutex.
        std::shared_ptr<const WriteTraceEvent> h;
        {
            QMutexLocker lock(&mutex);
            h = handler;
        }
        if (h && *h)
            (*h)(message);
    }
};

WindowLogTraceListener::WindowLogTraceListener()
    : m_shared(std::make_shared<Shared>())
{
}

WindowLogTraceListener::~WindowLogTraceListener() { Detach(); }

void WindowLogTraceListener::setOnWriteTrace(WriteTraceEvent handler)
{
    auto h = std::make_shared<const WriteTraceEvent>(std::move(handler));
    QMutexLocker lock(&m_shared->mutex);
    m_shared->handler = std::move(h);
}

void WindowLogTraceListener::Write(const QString& message) { m_shared->raise(message); }

void WindowLogTraceListener::WriteLine(const QString& message) { m_shared->raise(message); }

void WindowLogTraceListener::Attach()
{
    // A second registration would deliver each line twice.
    if (m_handle != 0)
        return;
    m_handle = Platform::Trace::AddListener([s = m_shared](const QString& line) { s->raise(line); });
}

void WindowLogTraceListener::Detach()
{
    if (m_handle == 0)
        return;
    Platform::Trace::RemoveListener(m_handle);
    m_handle = 0;
    // Attaching again needs a new setOnWriteTrace call first, since the handler is dropped here.
    QMutexLocker lock(&m_shared->mutex);
    m_shared->handler.reset();
}

} // namespace Kelvo
