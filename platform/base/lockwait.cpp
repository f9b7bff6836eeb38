/*
 * Keeps one process-wide observer pointer, which each Scope tells of its wait.
 */
#include "lockwait.h"

namespace LockWait {

namespace {
LockWaitObserver *&installed()
{
    static LockWaitObserver *observer = nullptr;
    return observer;
}
} // namespace

LockWaitObserver *setObserver(LockWaitObserver *observer)
{
    LockWaitObserver *previous = installed();
    installed() = observer;
    return previous;
}

Scope::~Scope()
{
    if (m_observer)
        m_observer->waitEnded();
}

bool Scope::round(qint64 elapsedMs)
{
    // Fetched at the first round only: a wait with no round, or with no observer then, calls
    // neither waitStarted nor waitEnded.
    if (!m_observer) {
        m_observer = installed();
        if (!m_observer)
            return false;
        m_observer->waitStarted();
    }
    return m_observer->waitRound(elapsedMs);
}

} // namespace LockWait
