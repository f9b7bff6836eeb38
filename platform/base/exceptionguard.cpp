#include "exceptionguard.h"

#include <QCoreApplication>
#include <cstdio>

namespace ExceptionGuard {

namespace {
Reporter &installed()
{
    static Reporter reporter;
    return reporter;
}
} // namespace

Reporter setReporter(Reporter reporter)
{
    Reporter previous = std::move(installed());
    installed() = std::move(reporter);
    return previous;
}

void report(const Exception &failure)
{
    if (installed())
        installed()(failure);
    else
        std::fprintf(stderr, "%s\n", failure.what());
}

bool guard(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const Exception &failure) {
        report(failure);
    } catch (const std::bad_alloc &) {
        report(Exception(QCoreApplication::translate("ExceptionGuard", "Out of memory")));
    } catch (const std::exception &failure) {
        // A failure of a library or of the standard library: its own words, in the same
        // box, so that nothing but our failures' own kind ever meets the event loop.
        report(Exception(QString::fromLocal8Bit(failure.what())));
    }
    return false;
}

} // namespace ExceptionGuard
