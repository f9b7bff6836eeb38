// The owner of a file descriptor: closed when it goes, handed on whole by a move, given up
// by release().
#include "base/filedescriptor.h"
#include "catchingtest.h"

#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool isOpen(int fd)
{
    // fcntl returns -1 for a number that has no open descriptor behind it.
    return fcntl(fd, F_GETFD) != -1;
}

int openNull()
{
    // O_CLOEXEC keeps the descriptor out of any process started by exec.
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

class TstFileDescriptor : public QObject {
    Q_OBJECT
private slots:
    void closesWhenItGoes();
    void moveHandsItOn();
    void releaseGivesItUp();
};

void TstFileDescriptor::closesWhenItGoes()
{
    int raw = -1;
    {
        const FileDescriptor fd(openNull());
        raw = fd.get();
        QVERIFY(fd.valid());
        QVERIFY(isOpen(raw));
    }
    QVERIFY(!isOpen(raw));
    // A default-constructed owner holds no descriptor.
    QVERIFY(!FileDescriptor().valid());
}

void TstFileDescriptor::moveHandsItOn()
{
    FileDescriptor first(openNull());
    const int raw = first.get();
    FileDescriptor second(std::move(first));
    QVERIFY(!first.valid()); // NOLINT(bugprone-use-after-move): a moved-from owner holds none
    QCOMPARE(second.get(), raw);
    FileDescriptor third(openNull());
    const int replaced = third.get();
    // Move assignment closes the descriptor that third held before taking over raw, which the next
    // check confirms.
    third = std::move(second);
    QVERIFY(!isOpen(replaced));
    QCOMPARE(third.get(), raw);
    QVERIFY(isOpen(raw));
    // close() returns 0 on success and leaves the owner empty, so its destructor closes nothing.
    QCOMPARE(third.close(), 0);
    QVERIFY(!isOpen(raw));
    QVERIFY(!third.valid());
}

void TstFileDescriptor::releaseGivesItUp()
{
    int raw = -1;
    {
        FileDescriptor fd(openNull());
        raw = fd.release();
        QVERIFY(!fd.valid());
    }
    // After release() the destructor left raw open, so the test has to close it itself.
    QVERIFY(isOpen(raw));
    ::close(raw);
}

QTEST_GUILESS_MAIN(CatchingTest<TstFileDescriptor>)
#include "tst_filedescriptor.moc"
