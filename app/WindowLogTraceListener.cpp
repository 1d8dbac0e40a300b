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
    : shared(std::make_shared<Shared>())
{
}

WindowLogTraceListener::~WindowLogTraceListener() { Detach(); }

void WindowLogTraceListener::setOnWriteTrace(WriteTraceEvent handler)
{
    auto h = std::make_shared<const WriteTraceEvent>(std::move(handler));
    QMutexLocker lock(&shared->mutex);
    shared->handler = std::move(h);
}

void WindowLogTraceListener::Write(const QString& message) { shared->raise(message); }

void WindowLogTraceListener::WriteLine(const QString& message) { shared->raise(message); }

void WindowLogTraceListener::Attach()
{
    if (handle != 0)
        return;
    handle = Platform::Trace::AddListener([s = shared](const QString& line) { s->raise(line); });
}

void WindowLogTraceListener::Detach()
{
    if (handle == 0)
        return;
    Platform::Trace::RemoveListener(handle);
    handle = 0;
    QMutexLocker lock(&shared->mutex);
    shared->handler.reset();
}

} // namespace Kelvo
