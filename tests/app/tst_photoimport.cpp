// The photo import from the command line, run as a user runs it, on a Paradox register
// read back with pxlib.
#include "catchingtest.h"
#include "schoolfolder.h"

#include "camerajpeg.h"
#include "pxlibtable.h"
#include "samples.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

// The built program itself, run as a separate process by every test through runProgram, so each
// test exercises the real command line rather than calling the import code directly.
const QString program = QStringLiteral(TOLVEX_BINARY_DIR "/app/tolvex");
// Index of the IdFoto field in each record pxlib reads back; photoIds depends on it, so it has to
// follow the layout of the table that SchoolFolder writes.
constexpr int idFotoField = 3;

// Class 5 A in view order, a student of another class between them; Diana and Ernesto
// have no IdFoto, Ernesto no document either.
QVector<Student> students()
{
    // Each entry gives name, grade, group, IdFoto and document, as the dry-run output at the end
    // of dryRunWritesNothing confirms. Otro Curso is in grade 4, so the import for 5 A must skip
    // it while its row stays between Bruno and Carla.
    return {{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QStringLiteral("ana"), QStringLiteral("101")},
            {QStringLiteral("Bruno Díaz"), 5, QStringLiteral("A"), QStringLiteral("BRUNO.JPG"), QStringLiteral("102")},
            {QStringLiteral("Otro Curso"), 4, QStringLiteral("A"), QStringLiteral("otro"), QStringLiteral("900")},
            {QStringLiteral("Carla Gil"), 5, QStringLiteral("A"), QStringLiteral("carla"), QStringLiteral("103")},
            {QStringLiteral("Diana Ruiz"), 5, QStringLiteral("A"), QString(), QStringLiteral("104")},
            {QStringLiteral("Ernesto Paz"), 5, QStringLiteral("A"), QString(), QString()}};
}

// Scene colour of each picture in the order of taking; importsTheClassInTheOrderOfTaking checks
// that the i-th student of 5 A got colours[i].
const QVector<QColor> colours{Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};

// exitCode stays -1 only when runProgram gives up waiting, so a hung program fails every exit-code
// comparison.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    // The tests pass the tables' folder here, so the program finds Estudiantes.DB in its working
    // folder, as it would when started there by hand.
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the platform and display variables means the child gets neither the display nor the
    // platform plugin the test itself may run with.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // After 60 s the default Run (exit code -1, empty texts) is returned and the process is
    // destroyed with it.
    if (!process.waitForFinished(60000))
        return {};
    // What the program says; the toolkit's own warnings left out.
    QString said;
    // Only lines starting with "tolvex: " are kept, each followed by a newline, so a comparison
    // such as the one in dryRunWritesNothing matches the program's messages exactly, whatever else
    // the toolkit prints.
    for (const QString &line : QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("tolvex: ")))
            said += line + QLatin1Char('\n');
    }
    // Both streams are read only after the process has finished; the exit code reflects the
    // program's own return.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), said};
}

// Every file below a folder (its subfolders too), by path, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keys are paths relative to the starting folder, joined with '/', so a file set aside shows
    // up as "anteriores/ana <date>.jpg".
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden files are listed too, so a snapshot comparison also catches a hidden file the program
    // leaves behind.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir()) {
            // Recursion adds the subfolder's name in front of every inner key; an empty subfolder
            // adds no entry, so snapshots see files only.
            const QMap<QString, QByteArray> inner = filesBelow(info.absoluteFilePath());
            for (auto i = inner.cbegin(); i != inner.cend(); ++i)
                files.insert(info.fileName() + QLatin1Char('/') + i.key(), i.value());
            continue;
        }
        QFile file(info.absoluteFilePath());
        // A file that cannot be opened still appears, with empty bytes.
        file.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), file.readAll());
    }
    return files;
}

// Reads the register through pxlib rather than through the program, returning each record's IdFoto
// as Latin-1 text in record order; all six students appear, the one from another class included.
QStringList photoIds(const QString &table)
{
    PxlibTable px(table);
    QStringList ids;
    for (int r = 0; r < px.recordCount(); ++r)
        ids << QString::fromLatin1(px.record(r).value(idFotoField).toByteArray());
    return ids;
}

} // namespace

// QTest calls init before each test function, so every test starts from a fresh school folder with
// the same students and photos.
class TstPhotoImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void importsTheClassInTheOrderOfTaking();
    void dryRunWritesNothing();
    void unreadablePictureKeepsItsPlace();
    void mistakes_data();
    void mistakes();

private:
    // Five camera pictures named against the order of taking, the third taken with the
    // camera on its side; their file times against it too.
    void takePictures(int count);

    // Replacing the pointer in init destroys the previous test's folder.
    std::unique_ptr<SchoolFolder> m_folder;
    QString m_camera;
    QString m_table;
};

void TstPhotoImport::init()
{
    m_folder = std::make_unique<SchoolFolder>();
    m_folder->writeComplete(students());
    // bruno.jpg is in lower case while Bruno's IdFoto reads BRUNO.JPG; otro.jpg belongs to the
    // other class and must come through the import unchanged.
    m_folder->writePhoto(QStringLiteral("ana.jpg"), Qt::red);
    m_folder->writePhoto(QStringLiteral("bruno.jpg"), Qt::darkRed);
    m_folder->writePhoto(QStringLiteral("otro.jpg"), Qt::gray);
    m_camera = m_folder->root() + QStringLiteral("/DCIM");
    QDir().mkpath(m_camera);
    // The register's file inside the tables' folder; photoIds reads it back after each run.
    m_table = m_folder->tables() + QStringLiteral("/Estudiantes.DB");
}

// Picture i is named IMG_(4720-i) and dated 9:10+i inside the JPEG, with a file time of 12:00
// minus i minutes. Name order and file-time order both run against the taking order: i=0,
// IMG_4720, is taken first yet has the highest name and the latest file time.
void TstPhotoImport::takePictures(int count)
{
    for (int i = 0; i < count; ++i) {
        // Only i=2 (Carla's) is stored sideways with its orientation tag; the check at pixel (300,
        // 20) later shows whether the import turned it upright.
        const int orientation = i == 2 ? CameraJpeg::turnedRight : CameraJpeg::upright;
        // value() gives white past the five colours, as for the sixth picture in
        // dryRunWritesNothing.
        const QImage scene = CameraJpeg::markedScene(1600, 1200, colours.value(i, Qt::white), Qt::red);
        const QString path = m_camera + QStringLiteral("/IMG_%1.JPG").arg(4720 - i);
        QVERIFY(Samples::writeFile(path, CameraJpeg::encode(CameraJpeg::sensorImage(scene, orientation), orientation,
                                                            QDateTime(QDate(2026, 5, 4), QTime(9, 10 + i)))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file must be open to set its time; the 12:00-based times apply to the whole folder
        // of pictures.
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 5, 4), QTime(12, 0)).addSecs(-60 * i),
                                 QFileDevice::FileModificationTime));
    }
}

void TstPhotoImport::importsTheClassInTheOrderOfTaking()
{
    takePictures(5);
    const QString photos = m_folder->tables() + QStringLiteral("/imagenes");
    // Snapshot of the photos folder, compared after the undo to prove it restores every byte.
    const QMap<QString, QByteArray> before = filesBelow(photos);

    // Pictures are matched only to grade 5, group A, in view order.
    const Run run = runProgram(m_folder->tables(), {"--import-photos", m_camera, "--grade", "5", "--group", "A"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

    // In view order: Ana, Bruno (his IdFoto names an existing file in another case),
    // Carla (no file yet), Diana (her document), Ernesto (no document: another name).
    const QStringList ids = photoIds(m_table);
    // Ernesto has no document, so his photo is named foto; Diana's comes from her document 104;
    // Otro keeps its id because it is not in the class.
    QCOMPARE(ids, (QStringList{"ana", "BRUNO.JPG", "otro", "carla", "104", "foto"}));
    // files[i] pairs with colours[i]; BRUNO.JPG is met by the existing bruno.jpg, whatever the
    // case of its letters.
    const QStringList files{"ana.jpg", "bruno.jpg", "carla.jpg", "104.jpg", "foto.jpg"};
    for (int i = 0; i < files.size(); ++i) {
        const QImage photo(photos + QLatin1Char('/') + files[i]);
        // Each 1600x1200 picture comes out as a 600x704 photo.
        QCOMPARE(photo.size(), QSize(600, 704));
        // Tolerance 30 absorbs JPEG colour loss at the scene's centre.
        QVERIFY2(Samples::near(photo.pixel(300, 400), colours[i], 30), qPrintable(files[i]));
        // The marked scene is red near the top, so red at row 20 means the photo is upright,
        // Carla's sideways picture included.
        QVERIFY2(Samples::near(photo.pixel(300, 20), Qt::red, 30), qPrintable(files[i] + " is not upright"));
    }
    // Every photo that was there is still there, set aside under its name and the date.
    const QMap<QString, QByteArray> after = filesBelow(photos);
    // The set-aside name uses today's date in ISO form, yyyy-MM-dd, as the program writes it.
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(after.value(QStringLiteral("anteriores/ana %1.jpg").arg(date)), before.value("ana.jpg"));
    QCOMPARE(after.value(QStringLiteral("anteriores/bruno %1.jpg").arg(date)), before.value("bruno.jpg"));
    // otro.jpg stays in place with the same bytes, since its student was not imported.
    QCOMPARE(after.value(QStringLiteral("otro.jpg")), before.value("otro.jpg"));

    // And the import undone: the files and the register as they were.
    const Run undo = runProgram(m_folder->tables(), {"--undo-import"});
    QCOMPARE(undo.exitCode, 0);
    QVERIFY2(undo.err.isEmpty(), qPrintable(undo.err));
    // Diana and Ernesto get empty ids again, and Bruno keeps the upper-case id the import left
    // alone.
    QCOMPARE(photoIds(m_table), (QStringList{"ana", "BRUNO.JPG", "otro", "carla", "", ""}));
    QMap<QString, QByteArray> undone = filesBelow(photos);
    // The whole tree matches, so the new photos are removed and the set-aside ones are back under
    // their names.
    QCOMPARE(undone, before);
    const Run again = runProgram(m_folder->tables(), {"--undo-import"});
    // A second undo finds nothing to undo and fails with exit code 1.
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("There is no photo import to undo."), qPrintable(again.err));
}

void TstPhotoImport::dryRunWritesNothing()
{
    // Six pictures for five students, plus a text file among them that must not be counted as a
    // picture.
    takePictures(6);
    QFile notAPicture(m_camera + QStringLiteral("/leeme.txt"));
    QVERIFY(notAPicture.open(QIODevice::WriteOnly));
    // The whole tables' folder is snapshotted, so any write there, register included, fails the
    // final comparison.
    const QMap<QString, QByteArray> before = filesBelow(m_folder->tables());

    const Run run =
        runProgram(m_folder->tables(), {"--import-photos", m_camera, "--grade", "5", "--group", "A", "--dry-run"});
    QCOMPARE(run.exitCode, 0);
    // The dry run prints a ';'-separated table in view order, pictures in the order of taking
    // (IMG_4720 first); Ernesto's document column is empty.
    QCOMPARE(run.out, QStringLiteral("NEstudiante;DocIdent;foto\n"
                                     "Ana Peña;101;IMG_4720.JPG\n"
                                     "Bruno Díaz;102;IMG_4719.JPG\n"
                                     "Carla Gil;103;IMG_4718.JPG\n"
                                     "Diana Ruiz;104;IMG_4717.JPG\n"
                                     "Ernesto Paz;;IMG_4716.JPG\n"));
    // The sixth picture taken, IMG_4715, has no student left; leeme.txt draws no message.
    QCOMPARE(run.err, QStringLiteral("tolvex: no student for the picture IMG_4715.JPG\n"));
    QCOMPARE(filesBelow(m_folder->tables()), before);
}

void TstPhotoImport::unreadablePictureKeepsItsPlace()
{
    takePictures(4);
    // The second picture taken is damaged: Bruno gets none, Carla still the third.
    QVERIFY(Samples::writeFile(m_camera + QStringLiteral("/IMG_4719.JPG"), QByteArray("\xFF\xD8 damaged", 10)));
    QFile damaged(m_camera + QStringLiteral("/IMG_4719.JPG"));
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    // Rewriting the file reset its time; setting it to 9:11, the second picture's taking time,
    // keeps it in second place among the others.
    QVERIFY(damaged.setFileTime(QDateTime(QDate(2026, 5, 4), QTime(9, 11)), QFileDevice::FileModificationTime));
    damaged.close();
    // Bruno's photo before the run, to show the damaged picture replaces nothing.
    const QByteArray brunoBefore = filesBelow(m_folder->tables() + QStringLiteral("/imagenes")).value("bruno.jpg");

    const Run run = runProgram(m_folder->tables(), {"--import-photos", m_camera, "--grade", "5", "--group", "A"});
    QCOMPARE(run.exitCode, 0);
    // A damaged picture costs only its own student, Bruno: Carla and Diana still get the third and
    // fourth pictures, and Ernesto, with no fifth picture, gets none.
    QVERIFY2(run.err.contains("tolvex: Cannot read the picture IMG_4719.JPG: "), qPrintable(run.err));
    QVERIFY2(run.err.contains("tolvex: no picture for Ernesto Paz"), qPrintable(run.err));
    const QString photos = m_folder->tables() + QStringLiteral("/imagenes/");
    QCOMPARE(filesBelow(photos).value("bruno.jpg"), brunoBefore);
    QVERIFY(Samples::near(QImage(photos + "carla.jpg").pixel(300, 400), colours[2], 30));
    QVERIFY(Samples::near(QImage(photos + "104.jpg").pixel(300, 400), colours[3], 30));
    // Ernesto's IdFoto stays empty because he received no photo.
    QCOMPARE(photoIds(m_table), (QStringList{"ana", "BRUNO.JPG", "otro", "carla", "104", ""}));
}

// "@CAMERA@" stands for m_camera, which exists only after init; mistakes substitutes it before
// running.
void TstPhotoImport::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // Each row names arguments the program must refuse with exit code 1, and a piece of its
    // message.
    QTest::newRow("no class") << QStringList{"--import-photos", "@CAMERA@"}
                              << "tolvex: --import-photos needs --grade and --group";
    QTest::newRow("not a folder") << QStringList{"--import-photos", "/nonexistent/DCIM", "--grade", "5", "--group", "A"}
                                  << "tolvex: /nonexistent/DCIM is not a folder.";
    QTest::newRow("class without students")
        << QStringList{"--import-photos", "@CAMERA@", "--grade", "7", "--group", "C"}
        << "tolvex: Grade 7, group C has no student.";
    QTest::newRow("undo with a class") << QStringList{"--undo-import", "--grade", "5"}
                                       << "tolvex: --undo-import takes no other option";
    QTest::newRow("with the card export") << QStringList{"--import-photos", "@CAMERA@", "--export-pdf", "x.pdf"}
                                          << "tolvex: --export-pdf does not go with the photo import";
}

void TstPhotoImport::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // The real DCIM folder lets the row fail on the mistake under test, not on a missing camera
    // folder.
    arguments.replaceInStrings(QStringLiteral("@CAMERA@"), m_camera);
    const QMap<QString, QByteArray> before = filesBelow(m_folder->tables());
    const Run run = runProgram(m_folder->tables(), arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    // A refused command writes nothing below the tables' folder.
    QCOMPARE(filesBelow(m_folder->tables()), before);
}

// No GUI application is made: the test only starts processes and reads files and images.
QTEST_GUILESS_MAIN(CatchingTest<TstPhotoImport>)
#include "tst_photoimport.moc"
