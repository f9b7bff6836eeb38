// Opens a table beside its primary index and a leftover journal, all three given as bytes
// (journalinput.h): the opening deals with the journal (undoes it, sets it aside or leaves
// the table read-only), the check reads all three and the repair mends what it can. Any
// failure must be an Exception; a table that opened must open again afterwards.
#include "base/exception.h"
#include "base/operatornotice.h"
#include "db/paradox/paradoxstore.h"
#include "db/paradox/tablecheck.h"
#include "journalinput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const bool quiet = (OperatorNotice::setReporter([](const QString &) {}), true);
    Q_UNUSED(quiet);
    const QString path = dir.filePath(QStringLiteral("Fuzz.DB"));
    for (const QString &entry : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(entry));
    const JournalInput input =
        JournalInput::split(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    writeFile(path, input.table);
    writeFile(dir.filePath(QStringLiteral("Fuzz.PX")), input.index);
    writeFile(path + QStringLiteral("-journal"), input.journal);

    checkParadoxTable(path);
    bool opened = false;
    try {
        const auto store = openParadoxStore(path);
        opened = true;
        for (int r = 0; r < store->rowCount(); ++r)
            store->displayText(r, 0);
        try {
            store->insert(0, Record(int(store->fields().size())));
        } catch (const Exception &) {
        }
    } catch (const Exception &) {
    }
    repairParadoxTable(path);
    if (opened) {
        try {
            openParadoxStore(path);
        } catch (const Exception &) {
            std::abort(); // dealing with the journal left a table that no longer opens
        }
    }
    return 0;
}
