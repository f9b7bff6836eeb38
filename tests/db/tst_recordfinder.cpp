// Finding a text in the records of a table's view and of the whole table.
#include "catchingtest.h"
#include "memorystore.h"

#include "db/recordfinder.h"
#include "db/tfield.h"
#include "db/ttable.h"

#include <QTest>

namespace {

// Name, document, grade, group: two of grade 5 A, one of 6 B, one of 5 A again.
std::unique_ptr<MemoryStore> students()
{
    // Store rows 0 to 3. Rows 0 and 2 both hold "nunez" once accents and case are folded, and rows
    // 0, 1 and 3 are grade 5 group A.
    return std::make_unique<MemoryStore>(
        MemoryStore::parseFields({"NEstudiante:A40", "DocIdent:A15", "IGrado:S", "IGrupo:A4"}),
        QVector<Record>{{QStringLiteral("Ana Núñez"), QStringLiteral("1001"), 5, QStringLiteral("A")},
                        {QStringLiteral("Luis PEÑA"), QStringLiteral("2002"), 5, QStringLiteral("A")},
                        {QStringLiteral("Óscar Nunez"), QStringLiteral("3003"), 6, QStringLiteral("B")},
                        {QStringLiteral("Marta Ruiz"), QStringLiteral("4004"), 5, QStringLiteral("A")}});
}

} // namespace

class TstRecordFinder : public QObject {
    Q_OBJECT
private slots:
    void folded_data();
    void folded();
    void findInView_data();
    void findInView();
    void outsideTheFilter();
    void seesARecordWrittenAfterTheFirstSearch();
};

void TstRecordFinder::folded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("accents and case") << QStringLiteral("ÁÉÍÓÚÜÑ áéíóúüñ") << QStringLiteral("aeiouun aeiouun");
    // N followed by a combining tilde and u followed by a combining acute fold to plain "nu", so
    // marks written as separate code points drop out too.
    QTest::newRow("combining marks") << QStringLiteral("N\u0303u\u0301") << QStringLiteral("nu");
    QTest::newRow("digits and signs stay") << QStringLiteral("1.002-X") << QStringLiteral("1.002-x");
    // Ł keeps its stroke and only loses case, while ó, ź and Ș lose their marks.
    QTest::newRow("beyond Latin-1") << QStringLiteral("Łódź Ștefan") << QStringLiteral("łodz stefan");
}

void TstRecordFinder::folded()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(RecordFinder::folded(text), folded);
}

// 'from' is the view row where the search starts, 'direction' is 1 forwards or -1 backwards, and
// 'row' is the view row expected, or -1 when nothing matches.
void TstRecordFinder::findInView_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("row");
    QTest::newRow("accents do not count") << QStringLiteral("nunez") << 0 << 1 << 0;
    // The starting row is searched itself: row 2, "Óscar Nunez", holds the folded "nun".
    QTest::newRow("at the current row") << QStringLiteral("NÚÑ") << 2 << 1 << 2;
    QTest::newRow("onwards") << QStringLiteral("nunez") << 1 << 1 << 2;
    // From row 3 forwards nothing matches, so the search wraps to row 0, "Ana Núñez".
    QTest::newRow("wraps round") << QStringLiteral("ana") << 3 << 1 << 0;
    // With four rows, a start of 4 is past the end and still wraps to row 0.
    QTest::newRow("from past the end wraps") << QStringLiteral("ana") << 4 << 1 << 0;
    QTest::newRow("back") << QStringLiteral("nunez") << 1 << -1 << 0;
    // Going back from -1 wraps to the last match, row 2.
    QTest::newRow("back wraps round") << QStringLiteral("nunez") << -1 << -1 << 2;
    QTest::newRow("document") << QStringLiteral("4004") << 0 << 1 << 3;
    // Each field is matched alone, so text spanning the name and the document never matches.
    QTest::newRow("across two fields never") << QStringLiteral("ruiz4004") << 0 << 1 << -1;
    QTest::newRow("nothing") << QStringLiteral("zz") << 0 << 1 << -1;
    QTest::newRow("empty text") << QString() << 0 << 1 << -1;
}

void TstRecordFinder::findInView()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, direction);
    QFETCH(int, row);
    TTable table;
    table.open(students());
    const RecordFinder finder(&table, {QStringLiteral("NEstudiante"), QStringLiteral("DocIdent")});
    QCOMPARE(finder.findInView(text, from, direction), row);
}

// With 5 A in view the finder names the rows of the view, and finds the others in the
// whole table.
void TstRecordFinder::outsideTheFilter()
{
    TTable table;
    table.open(students());
    // The view keeps store rows 0, 1 and 3. So view row 2 is store row 3, "Marta Ruiz".
    table.setFilter(allOf({fieldEqualsNumber(QStringLiteral("IGrado"), 5),
                           fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A"))}));
    table.setFiltered(true);
    const RecordFinder finder(&table, {QStringLiteral("NEstudiante")});
    QCOMPARE(finder.findInView(QStringLiteral("ruiz"), 0, 1), 2);
    QCOMPARE(finder.findInView(QStringLiteral("oscar"), 0, 1), -1);
    // storeRowsHolding searches the whole table and answers in store rows, so row 2 is included
    // although it is filtered out.
    QCOMPARE(finder.storeRowsHolding(QStringLiteral("nunez")), QList<int>({0, 2}));
    QCOMPARE(table.storeRowOf(2), 3);
    // Store row 2 is grade 6 B, so it has no view row.
    QCOMPARE(table.rowOfStoreRow(2), -1);
}

void TstRecordFinder::seesARecordWrittenAfterTheFirstSearch()
{
    TTable table;
    table.open(students());
    const RecordFinder finder(&table, {QStringLiteral("NEstudiante")});
    // The first search finds nothing. The second, after the post, must see the new name.
    QCOMPARE(finder.findInView(QStringLiteral("gómez"), 0, 1), -1);
    table.moveTo(3);
    table.edit();
    table.fieldByName(QStringLiteral("NEstudiante"))->setAsString(QStringLiteral("Marta Gómez"));
    table.post();
    QCOMPARE(finder.findInView(QStringLiteral("gomez"), 0, 1), 3);
}

QTEST_GUILESS_MAIN(CatchingTest<TstRecordFinder>)
#include "tst_recordfinder.moc"
