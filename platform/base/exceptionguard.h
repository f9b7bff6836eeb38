#pragma once

#include "exception.h"

#include <functional>

// Qt does not let an exception cross its event dispatch. Every handler bound to an
// event runs inside guard(); a failure is handed to the one reporter the application
// installs (the error box), and the event loop goes on.
namespace ExceptionGuard {

using Reporter = std::function<void(const Exception &)>;

// Installs the reporter; returns the previous one. Without one, failures go to stderr.
Reporter setReporter(Reporter reporter);

// Hands a failure to the installed reporter.
void report(const Exception &failure);

// Runs f; an Exception, or any other std::exception, leaving it is reported. Returns
// false when f failed.
bool guard(const std::function<void()> &f);

} // namespace ExceptionGuard
