#include "sampleschool.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int generatorTimeoutMs = 20 * 60 * 1000;
constexpr time_t anHour = 3600;

} // namespace

bool dateFile(const QString &path, time_t age)
{
    const time_t when = ::time(nullptr) - age;
    const timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

QString sampleSchoolFolder(benchmark::State &state, int students, int photoKb)
{
    static QTemporaryDir root;
    static QMap<QPair<int, int>, QString> folders;
    const QPair<int, int> key(students, photoKb);
    if (folders.contains(key))
        return folders.value(key);

    const QString outDir = root.filePath(QStringLiteral("%1-%2kb").arg(students).arg(photoKb));
    QStringList arguments{outDir, QStringLiteral("--students"), QString::number(students)};
    if (photoKb > 0)
        arguments << QStringLiteral("--photo-kb") << QString::number(photoKb);
    QProcess generator;
    generator.start(QStringLiteral(MAKE_SAMPLE_SCHOOL_APP), arguments);
    if (!generator.waitForFinished(generatorTimeoutMs) || generator.exitCode() != 0) {
        state.SkipWithError(qPrintable(QStringLiteral("make-sample-school failed: %1")
                                           .arg(QString::fromLocal8Bit(generator.readAllStandardError()))));
        return {};
    }
    const QString folder = QString::fromLocal8Bit(generator.readAllStandardOutput()).trimmed();
    // A school's files as the office has them: unchanged for a while. (Files changed in
    // the last seconds are read again at each look, since their dates cannot be trusted
    // yet.)
    QDirIterator files(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext())
        dateFile(files.next(), anHour);
    // The photos just written would otherwise go to the disk during the first timed
    // runs, and slow down every sync that those runs make.
    ::sync();
    folders.insert(key, folder);
    return folder;
}
