#pragma once

#include <exception>
#include <utility>

// Qt does not let an exception cross a signal's dispatch. A handler reached through a
// notification runs inside receive(): its failure is held, and the receivers after it
// in the same notification are not run, as if the failure had left them behind. The
// code that sent the notification calls raiseHeld() once the signal returns, and the
// failure goes on from there as if the handler had been called directly.
namespace Notification {

// Holds the failure 'failure', unless one is held already.
void hold(std::exception_ptr failure);

// True while a failure of the notification being sent waits to be raised.
bool failed();

// Raises the held failure, if any, and holds none any longer.
void raiseHeld();

// Runs the receiver f, unless a receiver before it failed; a failure leaving f is held.
template<class F>
void receive(F &&f)
{
    if (failed())
        return;
    try {
        std::forward<F>(f)();
    } catch (...) {
        hold(std::current_exception());
    }
}

} // namespace Notification
