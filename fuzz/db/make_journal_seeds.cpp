// Writes the seed corpus of fuzz_paradox_journal into the folder it is given: a keyed
// table, its index and the journal of an insert and of a delete as a writer killed just
// before it removed the journal leaves them, and the same with another program's edit in
// a changed block.
#include "db/paradox/paradoxstore.h"
#include "journalinput.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool exitAtJournalRemoval = false;
}

// The journal's removal ends the process, as a kill there would.
extern "C" int unlink(const char *path)
{
    using Real = int (*)(const char *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "unlink"));
    if (exitAtJournalRemoval && QByteArray(path).endsWith("-journal"))
        _exit(0);
    return real(path);
}

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Record student(int matr)
{
    return {matr, QStringLiteral("n%1").arg(matr), QStringLiteral("f%1.jpg").arg(matr)};
}

bool writeSeed(const QString &folder, bool remove, bool edited)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fuzz.DB"));
    QVector<Record> records;
    for (int i = 1; i <= 60; ++i)
        records.append(student(i));
    createParadoxTable(
        path,
        {{"NumMatr", FieldType::Long, 4}, {"NEstudiante", FieldType::Alpha, 40}, {"IdFoto", FieldType::Alpha, 30}},
        records, 1);
    const pid_t pid = fork();
    if (pid == 0) {
        const auto store = openParadoxStore(path);
        exitAtJournalRemoval = true;
        if (remove)
            store->remove(0);
        else
            store->insert(0, student(0));
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    JournalInput input{readFile(path), readFile(dir.filePath(QStringLiteral("Fuzz.PX"))), readFile(path + "-journal")};
    if (input.journal.isEmpty())
        return false;
    if (edited)
        input.table.replace(2048 + 6 + 3 * 74 + 44, 4, "otro");
    QFile seed(QStringLiteral("%1/%2-%3.seed")
                   .arg(folder, remove ? QStringLiteral("delete") : QStringLiteral("insert"),
                        edited ? QStringLiteral("edited") : QStringLiteral("alone")));
    return seed.open(QIODevice::WriteOnly) && seed.write(input.joined()) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_journal_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const bool remove : {false, true}) {
        for (const bool edited : {false, true}) {
            if (!writeSeed(folder, remove, edited)) {
                std::fprintf(stderr, "make_journal_seeds: no journal was left\n");
                return 1;
            }
        }
    }
    return 0;
}
