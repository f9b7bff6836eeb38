// A failure of a handler reached through the table's notifications: it never unwinds
// through Qt's dispatch, and comes out of the cursor call that sent the notification,
// with the handlers after the failing one not run.
#include "catchingtest.h"
#include "tablefixture.h"

#include "base/exception.h"
#include "base/notification.h"
#include "db/tdatasource.h"
#include "db/tfield.h"

#include <QTest>
#include <functional>

using CursorCall = std::function<void(TTable &)>;
Q_DECLARE_METATYPE(CursorCall)

// The signal of the data source that the failing handler is bound to.
enum class Path { DataChange, StateChange };
Q_DECLARE_METATYPE(Path)

namespace {

const QString kFailure = QStringLiteral("Unknown picture file extension (.png)");

// A table behind a data source with two handlers on the signal 'path': the first fails
// while 'failing' is set, the second counts the notifications it was given. A third
// handler, on the table's own signal and bound after the data source, counts the
// notifications it was given once the first handler failed.
struct Handlers {
    explicit Handlers(Path path)
    {
        source.setDataSet(&table);
        const auto fail = [this] {
            Notification::receive([this] {
                if (failing) {
                    failed = true;
                    throw Exception(kFailure);
                }
            });
        };
        const auto count = [this] { Notification::receive([this] { ++later; }); };
        if (path == Path::DataChange) {
            QObject::connect(&source, &TDataSource::dataChange, fail);
            QObject::connect(&source, &TDataSource::dataChange, count);
        } else {
            QObject::connect(&source, &TDataSource::stateChange, fail);
            QObject::connect(&source, &TDataSource::stateChange, count);
        }
        QObject::connect(&table, &TTable::dataEvent, [this] { besideAfterFailure += failed ? 1 : 0; });
    }
    TTable table;
    TDataSource source;
    bool failing = false;
    bool failed = false;
    int later = 0;
    int besideAfterFailure = 0;
};

} // namespace

class TstTDataSource : public QObject {
    Q_OBJECT
private slots:
    void failureComesOutOfTheCursorCall_data();
    void failureComesOutOfTheCursorCall();
    void onlyTheFirstFailureIsRaised();
};

void TstTDataSource::failureComesOutOfTheCursorCall_data()
{
    QTest::addColumn<bool>("openFirst");
    QTest::addColumn<CursorCall>("before");
    QTest::addColumn<Path>("path");
    QTest::addColumn<CursorCall>("call");

    const CursorCall nothing = [](TTable &) {};
    const CursorCall open = [](TTable &t) { TableFixture::open(t, TableFixture::threeStudents()); };
    const CursorCall edit = [](TTable &t) { t.edit(); };
    const CursorCall assign = [](TTable &t) {
        t.fieldByName(QStringLiteral("NEstudiante"))->setAsString(QStringLiteral("Eva"));
    };
    const CursorCall editAndAssign = [edit, assign](TTable &t) {
        edit(t);
        assign(t);
    };
    QTest::newRow("open, data") << false << nothing << Path::DataChange << open;
    QTest::newRow("open, state") << false << nothing << Path::StateChange << open;
    QTest::newRow("close") << true << nothing << Path::StateChange << CursorCall([](TTable &t) { t.close(); });
    QTest::newRow("next") << true << nothing << Path::DataChange << CursorCall([](TTable &t) { t.next(); });
    QTest::newRow("first") << true << CursorCall([](TTable &t) { t.next(); }) << Path::DataChange
                           << CursorCall([](TTable &t) { t.first(); });
    QTest::newRow("edit, data") << true << nothing << Path::DataChange << edit;
    QTest::newRow("edit, state") << true << nothing << Path::StateChange << edit;
    QTest::newRow("field assigned") << true << edit << Path::DataChange << assign;
    QTest::newRow("post") << true << editAndAssign << Path::StateChange << CursorCall([](TTable &t) { t.post(); });
    QTest::newRow("post moving on") << true << editAndAssign << Path::DataChange
                                    << CursorCall([](TTable &t) { t.next(); });
    QTest::newRow("cancel") << true << edit << Path::StateChange << CursorCall([](TTable &t) { t.cancel(); });
    QTest::newRow("append") << true << nothing << Path::StateChange << CursorCall([](TTable &t) { t.append(); });
    QTest::newRow("delete") << true << nothing << Path::DataChange << CursorCall([](TTable &t) { t.deleteRecord(); });
    QTest::newRow("refresh") << true << nothing << Path::DataChange << CursorCall([](TTable &t) { t.refresh(); });
}

void TstTDataSource::failureComesOutOfTheCursorCall()
{
    QFETCH(bool, openFirst);
    QFETCH(CursorCall, before);
    QFETCH(Path, path);
    QFETCH(CursorCall, call);

    Handlers h(path);
    if (openFirst)
        TableFixture::open(h.table, TableFixture::threeStudents());
    before(h.table);
    h.failing = true;
    h.later = 0;
    QString raised;
    try {
        call(h.table);
    } catch (const Exception &failure) {
        raised = failure.message();
    }
    QCOMPARE(raised, kFailure);
    // The call stopped at the notification that failed: the handler after the failing
    // one did not run, the table's own dispatch went on to the handler beside it, and
    // no notification came after.
    QCOMPARE(h.later, 0);
    QCOMPARE(h.besideAfterFailure, 1);
    QVERIFY(!Notification::failed());

    h.failing = false;
    h.table.close();
    TableFixture::open(h.table, TableFixture::threeStudents());
    QVERIFY(h.later > 0);
}

// Handlers that fail one after the other in one notification: the first failure is the
// one raised, and the one after it is not even run.
void TstTDataSource::onlyTheFirstFailureIsRaised()
{
    TTable table;
    TDataSource source;
    source.setDataSet(&table);
    TableFixture::open(table, TableFixture::threeStudents());
    QStringList ran;
    for (const QString &which : {QStringLiteral("first"), QStringLiteral("second")})
        QObject::connect(&source, &TDataSource::dataChange, [&ran, which] {
            Notification::receive([&ran, which] {
                ran << which;
                throw Exception(which);
            });
        });
    QString raised;
    try {
        table.next();
    } catch (const Exception &failure) {
        raised = failure.message();
    }
    QCOMPARE(raised, QStringLiteral("first"));
    QCOMPARE(ran, QStringList{QStringLiteral("first")});
    QCOMPARE(table.recNo(), 1);
}

QTEST_GUILESS_MAIN(CatchingTest<TstTDataSource>)
#include "tst_tdatasource.moc"
