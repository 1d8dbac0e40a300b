/*
 * Runs a call on the thread that owns a widget, blocking the caller until it is done and carrying
 * any exception back.
 */
#include "TaskHelper.h"

#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <exception>
#include <stdexcept>

namespace Helper {

void TaskHelper::Invoke(QObject* target, const std::function<void()>& call)
{
    auto* widget = qobject_cast<QWidget*>(target);
    // Queuing to the current thread and blocking on it would deadlock, so that case calls
    // directly.
    if (!widget || widget->thread() == QThread::currentThread()) {
        call();
        return;
    }
    // Exceptions must not cross Qt's event loop: catch them there and rethrow here.
    std::exception_ptr error;
    // Stays false if the widget dies with the call still queued: Qt then releases the waiting
    // caller without running the lambda.
    bool ran = false;
    QMetaObject::invokeMethod(
        widget,
        [&] {
            ran = true;
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
    if (!ran)
        throw std::runtime_error("The window was closed before the call could run.");
}

} // namespace Helper
