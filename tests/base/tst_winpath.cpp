/*
 * Checks resolveWindowsPath, which maps a Windows-style path onto a case-sensitive file system.
 * Backslashes become slashes, and each part takes the spelling of an entry that matches it
 * ignoring case. An exact spelling wins; otherwise the first match in name order is used, and
 * parts with no match keep the spelling as written. Folder listings are kept between look-ups, and
 * the last test checks that they follow an added, renamed or removed file and a change of the
 * current folder.
 */
#include "base/winpath.h"
#include "catchingtest.h"

#include <QtTest>

#include <ctime>
#include <sys/time.h>

class TestWinPath : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void resolves_data();
    void resolves();
    void absolutePath();
    void separators();
    void followsChangesOfTheFolder_data();
    void followsChangesOfTheFolder();

private:
    // Created fresh in init and deleted in cleanup, so every row starts from the same tree.
    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;
};

static void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TestWinPath::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    const QString d = m_dir->path();
    touch(d + "/Estudiantes.DB");
    touch(d + "/imagenes/Foto1.JPG");
    touch(d + "/imagenes/foto2.jpg");
    // FOTO2.jpg and foto2.jpg differ only in case, which the exact-spelling and name-order rows
    // need.
    touch(d + "/imagenes/FOTO2.jpg");
    touch(d + "/Sub/Deep/file.txt");
    m_oldCwd = QDir::currentPath();
    // Relative paths resolve from the current folder, so the tree's root is made current; cleanup
    // puts the old folder back.
    QDir::setCurrent(d);
}

void TestWinPath::cleanup()
{
    // The old folder is made current again before the temporary folder is deleted, so the process
    // never stays in a removed folder.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

void TestWinPath::resolves_data()
{
    QTest::addColumn<QString>("windowsPath");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "Estudiantes.DB"
                           << "Estudiantes.DB";
    QTest::newRow("other case") << "ESTUDIANTES.db"
                                << "Estudiantes.DB";
    QTest::newRow("backslash folder") << ".\\imagenes\\foto1.jpg"
                                      << "./imagenes/Foto1.JPG";
    QTest::newRow("exact spelling preferred") << "imagenes\\FOTO2.jpg"
                                              << "imagenes/FOTO2.jpg";
    // Neither name is an exact match; "FOTO2.jpg" comes before "foto2.jpg" because 'F' (0x46)
    // sorts before 'f' (0x66).
    QTest::newRow("first match in name order") << "imagenes\\Foto2.JPG"
                                               << "imagenes/FOTO2.jpg";
    QTest::newRow("nested folders") << "sub\\DEEP\\FILE.TXT"
                                    << "Sub/Deep/file.txt";
    // "Nada" has no match, so it and every part after it keep the spelling as written.
    QTest::newRow("missing part kept as written") << "imagenes\\Nada\\x.jpg"
                                                  << "imagenes/Nada/x.jpg";
    // ".." is kept as written, and matching goes on in the folder it leads to.
    QTest::newRow("parent folder") << "imagenes\\..\\estudiantes.db"
                                   << "imagenes/../Estudiantes.DB";
}

void TestWinPath::resolves()
{
    QFETCH(QString, windowsPath);
    QFETCH(QString, expected);
    QCOMPARE(resolveWindowsPath(windowsPath), expected);
}

void TestWinPath::absolutePath()
{
    const QString d = m_dir->path();
    // The part that already exists, the temporary folder's path, is kept; only the parts after it
    // are matched.
    QCOMPARE(resolveWindowsPath(d + "\\IMAGENES\\foto1.jpg"), d + "/imagenes/Foto1.JPG");
}

void TestWinPath::separators()
{
    QCOMPARE(toNativeSeparators("..\\..\\images\\ESCUDONUEVO.jpg"), QString("../../images/ESCUDONUEVO.jpg"));
}

void TestWinPath::followsChangesOfTheFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file added") << "add"
                                << "imagenes/FOTO3.JPG";
    QTest::newRow("file renamed") << "rename"
                                  << "imagenes/Foto3.Jpg";
    QTest::newRow("file removed") << "remove"
                                  << "imagenes/foto3.jpg";
    QTest::newRow("another current folder") << "cd"
                                            << "imagenes/fOTO3.jpg";
}

// Sets the folder's modification time into the past, as that of a folder long unchanged.
static void age(const QString &folder)
{
    // Both the access time and the modification time are set to 3600 seconds before now, so the
    // change made next gives the folder a modification time clearly different from the one at the
    // first look-up.
    const time_t past = ::time(nullptr) - 3600;
    const timeval times[2] = {{past, 0}, {past, 0}};
    QCOMPARE(::utimes(QFile::encodeName(folder).constData(), times), 0);
}

void TestWinPath::followsChangesOfTheFolder()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QString d = m_dir->path();
    // For every change except add, the file already exists before the first look-up.
    if (change != QLatin1String("add"))
        touch(d + "/imagenes/FOTO3.JPG");
    age(d + "/imagenes");
    // The listing is read and kept by the first look-up.
    QCOMPARE(resolveWindowsPath("imagenes\\foto3.jpg"),
             change == QLatin1String("add") ? QString("imagenes/foto3.jpg") : QString("imagenes/FOTO3.JPG"));

    if (change == QLatin1String("add")) {
        touch(d + "/imagenes/FOTO3.JPG");
    } else if (change == QLatin1String("rename")) {
        QVERIFY(QFile::rename(d + "/imagenes/FOTO3.JPG", d + "/imagenes/Foto3.Jpg"));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(d + "/imagenes/FOTO3.JPG"));
    } else {
        const QString other = d + "/other";
        touch(other + "/imagenes/fOTO3.jpg");
        // The other tree spells the file fOTO3.jpg, so the result shows whether the look-up uses
        // the new current folder.
        QDir::setCurrent(other);
    }
    // The expected results are: add finds FOTO3.JPG, rename gives the new spelling, remove finds
    // no match and keeps foto3.jpg as written, and cd takes the other tree's spelling.
    QCOMPARE(resolveWindowsPath("imagenes\\foto3.jpg"), expected);
}

QTEST_APPLESS_MAIN(CatchingTest<TestWinPath>)
#include "tst_winpath.moc"
