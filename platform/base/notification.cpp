#include "notification.h"

namespace Notification {

namespace {
// One GUI thread sends the notifications; a worker thread has its own.
thread_local std::exception_ptr held;
} // namespace

void hold(std::exception_ptr failure)
{
    if (!held)
        held = std::move(failure);
}

bool failed()
{
    return bool(held);
}

void raiseHeld()
{
    if (std::exception_ptr failure = std::exchange(held, nullptr))
        std::rethrow_exception(failure);
}

} // namespace Notification
