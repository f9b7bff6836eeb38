#pragma once

#include <QtGlobal>

// Waits for another program's lock on a shared file are told to one observer, which may
// keep the program's windows alive meanwhile and may give the wait up.
class LockWaitObserver {
public:
    virtual ~LockWaitObserver() = default;
    // A wait begins; waits may nest (the observer's own work during a round may wait).
    virtual void waitStarted() = 0;
    // One round of the wait, 'elapsedMs' into it; true gives the wait up at once.
    virtual bool waitRound(qint64 elapsedMs) = 0;
    // The wait ended: the lock was granted, or not.
    virtual void waitEnded() = 0;
};

namespace LockWait {

// Installs the observer (none: waits are told to no one); returns the previous one.
LockWaitObserver *setObserver(LockWaitObserver *observer);

// Told by a wait loop: started before its first round, ended when it leaves the loop.
class Scope {
public:
    Scope() = default;
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // One round; true when the observer gives the wait up.
    bool round(qint64 elapsedMs);

private:
    LockWaitObserver *m_observer = nullptr;
};

} // namespace LockWait
