#pragma once
#include <QString>
#include <functional>

namespace Platform {

// The program's trace facility: trace lines and debug lines reach the same listeners.
// Safe to call from any thread; listeners are called on the writing thread, outside any lock,
// so a listener that touches widgets must hand the line to the UI thread itself.
class Trace {
public:
    using Listener = std::function<void(const QString& line)>;

    static void WriteLine(const QString& line);
    static void DebugWriteLine(const QString& line);

    // Returns a handle for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int handle);
    static void ClearListeners();
};

} // namespace Platform
