#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace Kelvo {

// Turns every trace and debug line into one call of OnWriteTrace, on the writing thread,
// unchanged (no line end or indentation added). Writes no file.
class WindowLogTraceListener {
public:
    using WriteTraceEvent = std::function<void(const QString& message)>;

    WindowLogTraceListener();
    ~WindowLogTraceListener();
    WindowLogTraceListener(const WindowLogTraceListener&) = delete;
    WindowLogTraceListener& operator=(const WindowLogTraceListener&) = delete;

    // The subscriber; none = the line goes nowhere. Set it on the UI thread.
    void setOnWriteTrace(WriteTraceEvent handler);

    void Write(const QString& message);
    void WriteLine(const QString& message);

    // Adds this listener to the trace facility's listeners (those already there stay).
    void Attach();
    // Removes it; a line being written on another thread at that moment is dropped safely.
    void Detach();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    int m_handle = 0;
};

} // namespace Kelvo
