/*
 * Searches a table's chosen fields for a text by comparing folded copies. appendFolded lower-cases
 * a text and drops its accents. index() caches one folded string per table row and rebuilds it
 * only when the table's records version or row count has moved. findInView and storeRowsHolding
 * fold the needle, refresh the cache and test rows through holds(). The cache is mutable so that
 * these const searches can refresh it.
 */
#include "recordfinder.h"

#include "tfield.h"
#include "ttable.h"

#include <array>

namespace {

// What each character of the Latin-1 range folds to: its lower-case letter without the
// accent (0 for a character that folds to nothing).
std::array<char16_t, 256> latin1Folds()
{
    // Each Latin-1 code is folded once here, so the loop in appendFolded needs only a table lookup
    // for them.
    std::array<char16_t, 256> folds{};
    for (int u = 0; u < 256; ++u) {
        QChar c{char16_t(u)};
        // A canonically decomposed character keeps only its base letter, which toLower then
        // lowers.
        if (c.decompositionTag() == QChar::Canonical)
            c = c.decomposition().at(0);
        folds[size_t(u)] = c.toLower().unicode();
    }
    return folds;
}

} // namespace

RecordFinder::RecordFinder(TTable *table, const QStringList &fields, QObject *parent)
    : QObject(parent), m_table(table), m_fields(fields)
{}

QString RecordFinder::folded(const QString &text)
{
    QString result;
    appendFolded(result, text);
    return result;
}

void RecordFinder::appendFolded(QString &into, const QString &text)
{
    // The table is built on first use only.
    static const std::array<char16_t, 256> folds = latin1Folds();
    const qsizetype start = into.size();
    // Sized for the worst case of one character out per character in; dropped marks leave slack,
    // which the truncate at the end removes.
    into.resize(start + text.size());
    QChar *out = into.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 256) {
            *out++ = QChar(folds[u]);
            continue;
        }
        // Combining marks outside Latin-1 are dropped, so a letter followed by a separate accent
        // matches the bare letter.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        *out++ = (c.decompositionTag() == QChar::Canonical ? c.decomposition().at(0) : c).toLower();
    }
    into.truncate(out - into.constData());
}

void RecordFinder::index() const
{
    // With the table gone, rows is 0 and version is -1, so the cache is emptied.
    const int rows = m_table ? m_table->storeRowCount() : 0;
    const qint64 version = m_table ? m_table->recordsVersion() : -1;
    if (version == m_version && int(m_folded.size()) == rows)
        return;
    // Names the table does not have are left out without error.
    std::vector<int> fields;
    for (const QString &name : m_fields) {
        if (const TField *f = m_table ? m_table->findField(name) : nullptr)
            fields.push_back(f->index());
    }
    m_folded.assign(size_t(rows), QString());
    for (int row = 0; row < rows; ++row) {
        QString &texts = m_folded[size_t(row)];
        for (size_t i = 0; i < fields.size(); ++i) {
            // The line break keeps a needle without one from matching across the end of one field
            // and the start of the next.
            if (i > 0)
                texts += QLatin1Char('\n');
            appendFolded(texts, m_table->storeDisplayText(row, fields[i]));
        }
    }
    m_version = version;
}

bool RecordFinder::holds(int storeRow, const QString &needle) const
{
    return storeRow >= 0 && storeRow < int(m_folded.size()) && m_folded[size_t(storeRow)].contains(needle);
}

int RecordFinder::findInView(const QString &text, int from, int direction) const
{
    const QString needle = folded(text);
    const int rows = m_table ? m_table->recordCount() : 0;
    if (needle.isEmpty() || rows == 0)
        return -1;
    index();
    // Brings any 'from' into 0..rows-1: with rows 5, from -1 gives 4 and from 7 gives 2.
    const int start = (from % rows + rows) % rows;
    // Going back is taken as stepping rows-1 forward modulo rows, so the loop visits each view row
    // exactly once.
    const int step = direction < 0 ? rows - 1 : 1;
    for (int i = 0, row = start; i < rows; ++i, row = (row + step) % rows) {
        // A record being inserted maps to store row -1, which holds() rejects.
        if (holds(m_table->storeRowOf(row), needle))
            return row;
    }
    return -1;
}

QList<int> RecordFinder::storeRowsHolding(const QString &text) const
{
    const QString needle = folded(text);
    QList<int> rows;
    if (needle.isEmpty())
        return rows;
    index();
    for (int row = 0; row < int(m_folded.size()); ++row) {
        if (holds(row, needle))
            rows.append(row);
    }
    return rows;
}
