/*
 * Hands each trace or debug line to the registered listeners, in the order they were added. The
 * listener list is never changed in place: adding, removing and clearing each build a new list
 * under the mutex and swap it in, while dispatch works through the list it picked up.
 */
#include "Trace.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {
namespace {

struct Registry {
    QMutex mutex;
    int next = 1;
    // Copy-on-write: writers take a snapshot under the lock and call it without the lock.
    std::shared_ptr<const std::vector<std::pair<int, Trace::Listener>>> listeners =
        std::make_shared<std::vector<std::pair<int, Trace::Listener>>>();
};

Registry& registry()
{
    static Registry r;
    return r;
}

void dispatch(const QString& line)
{
    std::shared_ptr<const std::vector<std::pair<int, Trace::Listener>>> snapshot;
    {
        QMutexLocker lock(&registry().mutex);
        // Holding the pointer keeps this list alive while listeners run, so a listener may add or
        // remove listeners without deadlock; one removed meanwhile can still get this line.
        snapshot = registry().listeners;
    }
    for (const auto& entry : *snapshot)
        entry.second(line);
}

} // namespace

void Trace::WriteLine(const QString& line) { dispatch(line); }
void Trace::DebugWriteLine(const QString& line) { dispatch(line); }

int Trace::AddListener(Listener listener)
{
    QMutexLocker lock(&registry().mutex);
    auto copy = std::make_shared<std::vector<std::pair<int, Listener>>>(*registry().listeners);
    // Handles count up and are not reused after a removal.
    const int handle = registry().next++;
    copy->emplace_back(handle, std::move(listener));
    registry().listeners = std::move(copy);
    return handle;
}

void Trace::RemoveListener(int handle)
{
    QMutexLocker lock(&registry().mutex);
    auto copy = std::make_shared<std::vector<std::pair<int, Listener>>>();
    for (const auto& entry : *registry().listeners)
        if (entry.first != handle)
            copy->push_back(entry);
    registry().listeners = std::move(copy);
}

void Trace::ClearListeners()
{
    QMutexLocker lock(&registry().mutex);
    registry().listeners = std::make_shared<std::vector<std::pair<int, Listener>>>();
}

} // namespace Platform
