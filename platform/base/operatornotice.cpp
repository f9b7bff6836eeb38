/*
 * Keeps one process-wide reporter for notices and falls back to printing them to stderr as UTF-8.
 */
#include "operatornotice.h"

#include <cstdio>

namespace OperatorNotice {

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

void tell(const QString &message)
{
    // An empty function counts as none installed, so setting {} brings stderr back.
    if (installed())
        installed()(message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

} // namespace OperatorNotice
