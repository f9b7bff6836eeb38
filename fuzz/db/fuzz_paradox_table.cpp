// Opens a table given as bytes and reads every field of every record, as text and as a
// value, and runs the filter predicates over it. Any failure must be an Exception. A
// table that opened is then written to (an insert, an update and a delete, each of which
// may be refused): whatever was written, the table must open again. The same bytes lie
// beside it as its primary index (an index file has the table's header layout, so the
// table's mutations are the index's too), which the check reads and the writes of a
// keyed table rewrite under the journal.
#include "base/exception.h"
#include "db/paradox/paradoxstore.h"
#include "db/paradox/tablecheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// An insert of a blank record, an update of the first record with the first field
// blanked, and a delete of the last record; refusals are part of the run.
void writeTo(RecordStore &store)
{
    const auto attempt = [](const auto &write) {
        try {
            write();
        } catch (const Exception &) {
        }
    };
    const int fields = int(store.fields().size());
    attempt([&] { store.insert(0, Record(fields)); });
    attempt([&] {
        Record r(fields);
        for (int f = 1; f < fields; ++f)
            r[f] = store.value(0, f);
        store.update(0, r);
    });
    attempt([&] { store.remove(store.rowCount() - 1); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Fuzz.DB"));
    for (const QString &name : {path, dir.filePath(QStringLiteral("Fuzz.PX"))}) {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    checkParadoxTable(path);
    try {
        const auto store = openParadoxStore(path);
        const int fields = int(store->fields().size());
        for (int r = 0; r < store->rowCount(); ++r) {
            for (int f = 0; f < fields; ++f) {
                store->displayText(r, f);
                try {
                    store->value(r, f);
                } catch (const Exception &) {
                    // a blob value without its blob file
                }
            }
        }
        for (int f = 0; f < fields; ++f) {
            const auto number = store->numberEquals(f, 5);
            const auto text = store->textMatches(f, QStringLiteral("A"), true);
            for (int r = 0; r < store->rowCount(); ++r) {
                number(r);
                text(r);
            }
        }
        store->refresh();
        writeTo(*store);
    } catch (const Exception &) {
        return 0;
    }
    try {
        openParadoxStore(path);
    } catch (const Exception &) {
        std::abort(); // a write left a table that no longer opens
    }
    return 0;
}
