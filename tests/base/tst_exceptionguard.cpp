// The guard around every handler: which failures it stops before the event loop, and the
// reporter that a caller installs for a while.
#include "base/exceptionguard.h"
#include "base/scopedreporter.h"
#include "catchingtest.h"

#include <QTest>
#include <functional>
#include <new>
#include <stdexcept>

using Thrower = std::function<void()>;
// Lets a std::function be the type of a QTest column.
Q_DECLARE_METATYPE(Thrower)

class TstExceptionGuard : public QObject {
    Q_OBJECT
private slots:
    void reportsEveryStandardFailure_data();
    void reportsEveryStandardFailure();
    void scopedReporterPutsBackThePrevious();
};

// Each row throws one kind of failure; message is the text the reporter must receive, and it is
// empty when nothing should be reported.
void TstExceptionGuard::reportsEveryStandardFailure_data()
{
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("message");

    QTest::newRow("our own failure") << Thrower([] { throw EDatabaseError(QStringLiteral("Table busy")); })
                                     << QStringLiteral("Table busy");
    // std::bad_alloc must be reported with this fixed text, not with what() from the standard
    // library.
    QTest::newRow("out of memory") << Thrower([] { throw std::bad_alloc(); }) << QStringLiteral("Out of memory");
    QTest::newRow("a standard library failure") << Thrower([] { throw std::runtime_error("vector::_M_range_check"); })
                                                << QStringLiteral("vector::_M_range_check");
    QTest::newRow("nothing thrown") << Thrower([] {}) << QString();
}

void TstExceptionGuard::reportsEveryStandardFailure()
{
    QFETCH(Thrower, thrower);
    QFETCH(QString, message);

    QStringList reported;
    // The reporter collects every reported message into the list for the rest of this test
    // function.
    const ScopedReporter reporter([&reported](const Exception &failure) { reported << failure.message(); });
    bool ran = false;
    // guard returns true only when the function ran to its end; ran stays false when the throw
    // stopped it partway.
    QCOMPARE(ExceptionGuard::guard([&] {
                 thrower();
                 ran = true;
             }),
             message.isEmpty());
    QCOMPARE(ran, message.isEmpty());
    // A failure gives exactly one report, and a clean run gives none.
    QCOMPARE(reported, message.isEmpty() ? QStringList() : QStringList{message});
}

void TstExceptionGuard::scopedReporterPutsBackThePrevious()
{
    QStringList outer;
    const ScopedReporter first([&outer](const Exception &failure) { outer << failure.message(); });
    {
        QStringList inner;
        const ScopedReporter second([&inner](const Exception &failure) { inner << failure.message(); });
        ExceptionGuard::report(Exception(QStringLiteral("inside")));
        QCOMPARE(inner, QStringList{QStringLiteral("inside")});
    }
    // The inner reporter referred to a list that is gone: the outer one takes over again.
    ExceptionGuard::report(Exception(QStringLiteral("after")));
    // outer holds only "after", which shows that "inside" went to the inner reporter alone.
    QCOMPARE(outer, QStringList{QStringLiteral("after")});
}

QTEST_GUILESS_MAIN(CatchingTest<TstExceptionGuard>)
#include "tst_exceptionguard.moc"
