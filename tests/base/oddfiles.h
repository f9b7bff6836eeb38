#pragma once

#include <QString>

#include <chrono>
#include <functional>

// Names that do not lead to an ordinary file of a sensible size, made in a test's folder
// for the tests of every reader of outside files.
enum class OddFile {
    Fifo,          // a named pipe nobody writes to: a blocking read waits for ever
    LinkToDevZero, // a symbolic link to /dev/zero: a read to the end never ends
    Folder,        // a folder
    OverLimit,     // a regular (sparse) file one byte longer than the reader's limit
};

// Makes 'kind' at 'path'; 'limit' is the reader's size limit, for OverLimit. Returns
// false when it cannot be made.
bool makeOddFile(const QString &path, OddFile kind, qint64 limit = 0);

// Runs 'read' under a watchdog: a read still blocked on a FIFO at 'path' after 'deadline'
// is freed by opening the FIFO for writing and closing it again, so that a faulty reader
// fails its test instead of hanging it. True when 'read' returned within the deadline.
bool finishesInTime(const std::function<void()> &read, const QString &path,
                    std::chrono::milliseconds deadline = std::chrono::seconds(10));
