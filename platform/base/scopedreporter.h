#pragma once

#include "exceptionguard.h"

#include <utility>

// Installs a reporter of failures for as long as it lives, then puts back the one it
// replaced: a reporter that refers to a caller's locals never outlives them.
class ScopedReporter {
public:
    explicit ScopedReporter(ExceptionGuard::Reporter reporter)
        : m_previous(ExceptionGuard::setReporter(std::move(reporter)))
    {}
    ~ScopedReporter() { ExceptionGuard::setReporter(std::move(m_previous)); }
    ScopedReporter(const ScopedReporter &) = delete;
    ScopedReporter &operator=(const ScopedReporter &) = delete;

private:
    ExceptionGuard::Reporter m_previous;
};
