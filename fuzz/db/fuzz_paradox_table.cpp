// Opens a table given as bytes and reads every field of every record, as text and as a
// value, and runs the filter predicates over it. Any failure must be an Exception.
#include "base/exception.h"
#include "db/paradox/paradoxstore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Fuzz.DB"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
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
    } catch (const Exception &) {
    }
    return 0;
}
