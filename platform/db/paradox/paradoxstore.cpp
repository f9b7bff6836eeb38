/*
 * Opens Paradox tables as record stores and builds new tables from scratch. createParadoxTable
 * encodes every record into one zeroed buffer by the header's field layout, numbering blank
 * Autoinc fields as it goes. For a keyed table it then reorders the records by their leading key
 * bytes and refuses equal keys. The finished image goes to the data file, and for a keyed table a
 * primary index built from the same header and records goes beside it, each through writeNewFile,
 * which truncates, writes from offset 0 and syncs.
 */
#include "paradoxstore.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "fieldcodec.h"
#include "paradoxtable.h"
#include "primaryindex.h"
#include "tablelock.h"
#include "tablesnapshot.h"

#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <numeric>
#include <unistd.h>

namespace {

// The primary index beside 'path': same name, extension .PX in the letter case of the
// table's own extension.
QString indexPathFor(const QString &path)
{
    const QFileInfo info(path);
    // Only the first letter of the suffix decides: 'a.Db' gives 'a.PX', 'a.db' gives 'a.px', and a
    // name without a suffix gives '.PX'.
    const bool lower = !info.suffix().isEmpty() && info.suffix().at(0).isLower();
    return info.path() + QLatin1Char('/') + info.completeBaseName() +
           (lower ? QStringLiteral(".px") : QStringLiteral(".PX"));
}

void writeNewFile(const QString &path, const QByteArray &contents)
{
    const QByteArray native = QFile::encodeName(path);
    // O_TRUNC empties any existing file of that name, so the new contents replace it completely
    // rather than overlaying old bytes.
    const FileDescriptor fd(::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd)
        throw EDatabaseError(QCoreApplication::translate("ParadoxTable", "Cannot create table '%1'").arg(path));
    fileio::writeAt(fd.get(), 0, contents.constData(), contents.size(), path);
    fileio::sync(fd.get(), path);
}

} // namespace

std::unique_ptr<RecordStore> openParadoxStore(const QString &path)
{
    // The path serves both for opening and as the name shown in messages.
    return std::make_unique<ParadoxTable>(path, path);
}

void createParadoxTable(const QString &path, const QVector<FieldDef> &fields, const QVector<Record> &records,
                        int keyFields, int codePage)
{
    TableHeader header = TableHeader::create(fields, keyFields, codePage, QFileInfo(path).fileName());
    const CodePage cp(codePage);
    const int recordSize = header.recordSize();
    const QVector<TableField> &layout = header.fields();

    // Zero bytes mean blank, so a Record shorter than the layout leaves its missing fields blank;
    // they are encoded from invalid QVariants.
    QByteArray data(qsizetype(records.size()) * recordSize, '\0');
    qint32 autoInc = 0;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const Record &values = records[r];
        char *record = data.data() + r * recordSize;
        for (int f = 0; f < layout.size(); ++f) {
            QVariant value = f < values.size() ? values[f] : QVariant();
            // The counter ends at the highest number given or assigned: values 5, blank, 3 become
            // 5, 6, 3, and the stored counter is 6.
            if (layout[f].def.type == FieldType::Autoinc) {
                if (value.isValid())
                    autoInc = std::max(autoInc, value.toInt());
                else
                    value = ++autoInc;
            }
            paradox::encodeValue(layout[f], value, cp, record);
        }
    }
    header.setAutoInc(autoInc);

    if (keyFields > 0) {
        // Records are stored in key order; two records with the same key are refused.
        const size_t keySize = size_t(header.keySize());
        std::vector<int> order(size_t(records.size()));
        std::iota(order.begin(), order.end(), 0);
        const char *base = data.constData();
        // Key fields come first, so the leading keySize bytes of a record are its key. stable_sort
        // keeps equal keys in input order and side by side for the check below.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return memcmp(base + qsizetype(a) * recordSize, base + qsizetype(b) * recordSize, keySize) < 0;
        });
        QByteArray sorted(data.size(), Qt::Uninitialized);
        for (size_t i = 0; i < order.size(); ++i) {
            // After sorting, equal keys are neighbours, so comparing each record with its
            // predecessor finds every duplicate before anything is written.
            if (i > 0 && memcmp(base + qsizetype(order[i - 1]) * recordSize, base + qsizetype(order[i]) * recordSize,
                                keySize) == 0)
                throw EDatabaseError(QStringLiteral("Key violation."));
            memcpy(sorted.data() + qsizetype(i) * recordSize, base + qsizetype(order[i]) * recordSize,
                   size_t(recordSize));
        }
        data = sorted;
    }

    const QByteArray image = TableSnapshot::image(header, data);
    writeNewFile(path, image);
    if (keyFields > 0) {
        const QString indexPath = indexPathFor(path);
        // The index is built from a snapshot of the already sorted records and starts with no
        // previous header.
        writeNewFile(indexPath, primaryindex::build(TableSnapshot::fromRecords(header, data), QByteArray(), indexPath));
    }
}
