/*
 * Wraps one pxlib document over a FILE that the constructor opens, with keepError storing pxlib's
 * first error in m_error. Calls go through check(), which turns a failed result or a stored error
 * into an EDatabaseError and clears m_error. rewriteRecordAndClose() closes the document early and
 * leaves the FILE for the destructor.
 */
#include "pxlibtable.h"

#include "base/exception.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
extern "C" {
#include <paradox.h>
}
#include <unistd.h>

namespace {

// pxlib is C: its error handler must not throw. It keeps the first error message for the
// wrapper to raise once the call has returned.
void keepError(pxdoc_t *, int type, const char *message, void *data)
{
    auto *error = static_cast<QString *>(data);
    // Warnings are ignored, and later errors are dropped until check() clears the message, so the
    // first cause is the one reported.
    if (type != PX_Warning && error->isEmpty())
        *error = QString::fromLocal8Bit(message);
}

void freeRecord(pxdoc_t *doc, pxval_t **values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!values[i])
            continue;
        // A separate string buffer is freed only for non-null values whose type is outside this
        // numeric list, the ones record() returns as bytes.
        if (!values[i]->isnull && values[i]->type != pxfShort && values[i]->type != pxfLong &&
            values[i]->type != pxfDate && values[i]->type != pxfTime && values[i]->type != pxfLogical &&
            values[i]->type != pxfAutoInc && values[i]->type != pxfTimestamp && values[i]->type != pxfNumber &&
            values[i]->type != pxfCurrency)
            doc->free(doc, values[i]->value.str.val);
        doc->free(doc, values[i]);
    }
    doc->free(doc, values);
}

} // namespace

PxlibTable::PxlibTable(const QString &path, Mode mode) : m_path(path)
{
    m_doc = PX_new3(keepError, nullptr, nullptr, nullptr, &m_error);
    if (!m_doc)
        throw EDatabaseError(QStringLiteral("pxlib cannot open '%1'").arg(path));
    // ReadWrite opens with "r+b", which keeps the file's bytes and fails on a missing file rather
    // than creating one.
    FILE *file = fopen(QFile::encodeName(path).constData(), mode == ReadWrite ? "r+b" : "rb");
    if (!file) {
        PX_delete(m_doc);
        throw EDatabaseError(QStringLiteral("pxlib cannot open '%1'").arg(path));
    }
    m_file = file;
    if (PX_open_fp(m_doc, file) < 0) {
        const QString error = m_error;
        PX_delete(m_doc);
        fclose(file);
        throw EDatabaseError(QStringLiteral("pxlib cannot open '%1': %2").arg(path, error));
    }
}

PxlibTable::~PxlibTable()
{
    if (m_doc) {
        PX_close(m_doc);
        PX_delete(m_doc);
    }
    // The table's document owns an index added to it and releases it on close.
    if (m_index && !m_indexAdded) {
        PX_close(m_index);
        PX_delete(m_index);
    }
    // Closed last, because PX_close writes through this FILE.
    if (m_file)
        fclose(static_cast<FILE *>(m_file));
}

void PxlibTable::check(bool ok, const char *what)
{
    // Also throws when the call looked successful but the handler stored an error; the handler's
    // message is preferred over 'what'.
    if (!ok || !m_error.isEmpty()) {
        const QString error = m_error.isEmpty() ? QString::fromLatin1(what) : m_error;
        m_error.clear();
        throw EDatabaseError(QStringLiteral("pxlib: %1 ('%2')").arg(error, m_path));
    }
}

int PxlibTable::recordCount() const
{
    return PX_get_num_records(m_doc);
}

int PxlibTable::fieldCount() const
{
    return PX_get_num_fields(m_doc);
}

QString PxlibTable::fieldName(int field) const
{
    pxfield_t *f = PX_get_field(m_doc, field);
    return f ? QString::fromLatin1(f->px_fname) : QString();
}

QVector<QVariant> PxlibTable::record(int recno)
{
    pxval_t **values = PX_retrieve_record(m_doc, recno);
    check(values != nullptr, "cannot read the record");
    const int count = fieldCount();
    QVector<QVariant> result;
    for (int i = 0; i < count; ++i) {
        const pxval_t *v = values[i];
        if (v->isnull) {
            result.append(QVariant());
            continue;
        }
        switch (v->type) {
        case pxfShort:
        case pxfLong:
        case pxfDate:
        case pxfTime:
        case pxfLogical:
        case pxfAutoInc:
            // Integer, date, time and logical fields all come from lval, widened to qint64.
            result.append(qint64(v->value.lval));
            break;
        case pxfTimestamp:
        case pxfNumber:
        case pxfCurrency:
            result.append(v->value.dval);
            break;
        default:
            // The bytes are copied into the QByteArray, so freeing the record below leaves the
            // result intact.
            result.append(QByteArray(v->value.str.val, v->value.str.len));
        }
    }
    freeRecord(m_doc, values, count);
    return result;
}

void PxlibTable::usePrimaryIndex(const QString &indexPath)
{
    m_index = PX_new3(keepError, nullptr, nullptr, nullptr, &m_error);
    check(m_index != nullptr, "cannot create an index document");
    check(PX_open_file(m_index, QFile::encodeName(indexPath).constData()) == 0, "cannot open the index");
    check(PX_read_primary_index(m_index) == 0, "cannot read the primary index");
    check(PX_add_primary_index(m_doc, m_index) == 0, "cannot use the primary index");
    // Set only after the add succeeds; if an earlier check throws, the destructor closes and
    // deletes m_index itself.
    m_indexAdded = true;
}

qint64 PxlibTable::retrieveAll()
{
    const int records = recordCount();
    const int fields = fieldCount();
    qint64 seen = 0;
    for (int r = 0; r < records; ++r) {
        pxval_t **values = PX_retrieve_record(m_doc, r);
        check(values != nullptr, "cannot read a record");
        for (int f = 0; f < fields; ++f)
            seen += values[f]->isnull ? 0 : 1;
        freeRecord(m_doc, values, fields);
    }
    return seen;
}

void PxlibTable::rewriteRecordAndClose(int recno)
{
    pxval_t **values = PX_retrieve_record(m_doc, recno);
    check(values != nullptr, "cannot read the record");
    const int result = PX_update_record(m_doc, values, recno);
    // Freed before the result is checked, so a failed write does not leak the values.
    freeRecord(m_doc, values, fieldCount());
    check(result >= 0, "cannot write the record");
    // PX_close writes the header; m_doc is then nulled so the destructor skips it, while m_file
    // stays open until the destructor.
    PX_close(m_doc);
    PX_delete(m_doc);
    m_doc = nullptr;
    FILE *file = static_cast<FILE *>(m_file);
    // fflush pushes the stdio buffer to the descriptor before fsync asks for it to reach the disk.
    fflush(file);
    fsync(fileno(file));
}
