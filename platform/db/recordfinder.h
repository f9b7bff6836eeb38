#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class TTable;

// Finds a text in some fields of a table's records, letter case and accents not
// counting ("nunez" finds "Núñez"): in the view, from a row onwards and round again, or
// in the whole table past the filter. The fields' folded texts are kept per table row
// and read again after the table's records may have changed.
class RecordFinder : public QObject {
    Q_OBJECT
public:
    RecordFinder(TTable *table, const QStringList &fields, QObject *parent = nullptr);

    // The first row of the view, from 'from' in the direction (+1 onwards, -1 back) and
    // wrapping round ('from' itself is taken round the view too), whose fields hold the text; -1 when none does or the text is empty.
    int findInView(const QString &text, int from, int direction) const;
    // The table rows (in the table's order) whose fields hold the text.
    QList<int> storeRowsHolding(const QString &text) const;

    // The text as the finder compares it: lower case, accents taken off.
    static QString folded(const QString &text);

private:
    static void appendFolded(QString &into, const QString &text);
    void index() const;
    bool holds(int storeRow, const QString &needle) const;

    QPointer<TTable> m_table;
    QStringList m_fields;
    mutable std::vector<QString> m_folded; // per table row, the fields joined by a line break
    mutable qint64 m_version = -1;         // the table's records version that the texts are of
};
