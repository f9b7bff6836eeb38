/*
 * Makes names that are not ordinary files, for the tests of readers, and runs a read under a
 * watchdog thread. The read runs on the calling thread while the watchdog waits on a shared mutex,
 * condition variable and done flag. If the deadline passes first, the watchdog marks the read late
 * and keeps releasing a FIFO reader every 100 ms until the read ends. The read's exception is
 * passed on only after the watchdog has been joined.
 */
#include "oddfiles.h"

#include <QDir>
#include <QFile>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

bool makeOddFile(const QString &path, OddFile kind, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddFile::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case OddFile::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case OddFile::Folder:
        return QDir().mkdir(path);
    case OddFile::OverLimit: {
        QFile file(path);
        // Nothing is written; the file is only extended to limit + 1 bytes, for example 1001 bytes
        // for a limit of 1000.
        return file.open(QIODevice::WriteOnly) && file.resize(limit + 1);
    }
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

namespace {

// Lets a reader blocked on the FIFO at 'path' go on: it sees a writer come and leave.
void releaseFifo(const QString &path)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    // Anything that is not a FIFO, such as a regular file or a folder, is never opened here.
    if (::stat(name.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
        return;
    // O_NONBLOCK makes this open fail at once when no reader is waiting, instead of blocking the
    // watchdog; when a reader is blocked in its own open, this open and close let it go on and
    // then see end of file.
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

bool finishesInTime(const std::function<void()> &read, const QString &path, std::chrono::milliseconds deadline)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool late = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, deadline, [&] { return done; }))
            return;
        late = true;
        // The release repeats because the reader may not yet be inside its open when the first one
        // happens; it goes on until the read reports done.
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
            releaseFifo(path);
    });
    // Both the normal path and the throwing path must pass through this, because a std::thread
    // that is still joinable when it is destroyed calls std::terminate.
    const auto finish = [&] {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
    };
    try {
        read();
    } catch (...) {
        finish();
        // The rethrow happens only after the join, so the caller gets the read's own exception and
        // no thread is left running.
        throw;
    }
    finish();
    // The watchdog writes late under the mutex and it is read only after the join, so this value
    // is final.
    return !late;
}
