// The photo import of a class: names, the pairing and the operator's changes to it, the
// files written and set aside, the register, the undoing, and a failed write.
#include "catchingtest.h"
#include "photoimporter.h"
#include "photonames.h"
#include "photoplan.h"
#include "picturefolder.h"

#include "base/exception.h"
#include "cameraheic.h"
#include "camerajpeg.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "memorystore.h"
#include "samples.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Name and type of each column, in the order of the values in each Record below, so column 1 is
// IdFoto; that is why the tests read disk()[n][1].
const QStringList fields{"NEstudiante:A40", "IdFoto:A12", "DocIdent:A15", "IGrado:S", "IGrupo:A5"};

// The files below a folder, with their bytes, the record of the import left out.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // Keyed by file name, so two folders compare equal regardless of listing order.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Only plain files directly in the folder are listed, hidden ones included; subfolders such as
    // "anteriores" are skipped, and a file that fails to open adds empty bytes.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.absoluteFilePath());
        file.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), file.readAll());
    }
    return files;
}

QColor colourOf(const QString &photo)
{
    // The centre pixel lies in the body colour of a markedScene, below its top band; a missing or
    // unreadable file gives an invalid QColor.
    const QImage image(photo);
    return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
}

bool sameColour(const QColor &a, const QColor &b)
{
    // An invalid colour never matches, so a missing file fails the check; 30 per channel allows
    // for JPEG loss.
    return a.isValid() && Samples::near(a.rgb(), b, 30);
}

} // namespace

class TstPhotoImporter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileOfPhotoId_data();
    void fileOfPhotoId();
    void newPhotoId_data();
    void newPhotoId();
    void orderOfTaking();
    void phonePictureInOrderOfTaking();
    void planChanges_data();
    void planChanges();
    void saveAndUndo();
    void undoKeepsALaterPhoto();
    void failedWriteChangesNothing();

private:
    // A class of three: Ana has a photo, Bruno has an IdFoto but no file, Carla has none.
    void makeClass();
    QString addPicture(const QString &name, const QColor &colour, int minute, int orientation = CameraJpeg::upright);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    QString m_pictures;
    MemoryStore *m_store = nullptr;
    std::unique_ptr<TTable> m_table;
};

void TstPhotoImporter::init()
{
    // Each test gets a new temporary directory, which becomes the current directory; the test
    // reads photos through relative paths such as "imagenes/ana.jpg", so those paths resolve
    // inside it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QDir().mkpath(QStringLiteral("imagenes"));
    QDir().mkpath(QStringLiteral("camara"));
    m_pictures = m_dir->filePath(QStringLiteral("camara"));
}

void TstPhotoImporter::cleanup()
{
    // The table owns the MemoryStore moved into it, so this also ends the store and leaves m_store
    // dangling until makeClass sets it again; the current directory is restored before the
    // temporary directory is deleted.
    m_table.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TstPhotoImporter::makeClass()
{
    // Record order matches fields; Otro is in grade 4, and Carla's IdFoto is null.
    auto store = std::make_unique<MemoryStore>(
        MemoryStore::parseFields(fields),
        QVector<Record>{
            {QStringLiteral("Ana"), QStringLiteral("ana"), QStringLiteral("111"), 5, QStringLiteral("A")},
            {QStringLiteral("Otro"), QStringLiteral("otro"), QStringLiteral("999"), 4, QStringLiteral("A")},
            {QStringLiteral("Bruno"), QStringLiteral("B-22"), QStringLiteral("222"), 5, QStringLiteral("A")},
            {QStringLiteral("Carla"), QVariant(), QStringLiteral("333"), 5, QStringLiteral("A")}});
    // Kept before ownership moves into the table, so the test can read and break the register
    // directly; it stays valid until m_table is reset.
    m_store = store.get();
    m_table = std::make_unique<TTable>();
    m_table->open(std::move(store));
    // Grade 5 and group A leave Ana, Bruno and Carla in view, in that order; Otro is filtered out.
    m_table->setFilter(allOf({fieldEqualsNumber(QStringLiteral("IGrado"), 5),
                              fieldEqualsText(QStringLiteral("IGrupo"), QStringLiteral("A"))}));
    m_table->setFiltered(true);
    // Only Ana has a file; Bruno's "B-22" names no file.
    QVERIFY(Samples::writeFile(QStringLiteral("imagenes/ana.jpg"),
                               Samples::encode(QImage(QSize(20, 20), QImage::Format_RGB32), "JPG")));
}

QString TstPhotoImporter::addPicture(const QString &name, const QColor &colour, int minute, int orientation)
{
    // An 800 x 600 upright scene with a red top band is stored turned as the orientation says;
    // 'minute' sets the minute of the time of taking, so a smaller minute means an earlier
    // picture.
    const QImage scene = CameraJpeg::markedScene(800, 600, colour, Qt::red);
    const QString path = m_pictures + QLatin1Char('/') + name;
    Samples::writeFile(path, CameraJpeg::encode(CameraJpeg::sensorImage(scene, orientation), orientation,
                                                QDateTime(QDate(2026, 5, 4), QTime(9, minute))));
    return path;
}

void TstPhotoImporter::fileOfPhotoId_data()
{
    QTest::addColumn<QString>("photoId");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("holdsJpeg");

    // fileOf appends ".jpg" unless the id already ends in it, in any case; holdsJpeg is false for
    // a non-JPEG ending and for ids that leave the folder, are absolute or name a drive.
    QTest::newRow("number") << "1234"
                            << "1234.jpg" << true;
    QTest::newRow("with .jpg") << "ana.jpg"
                               << "ana.jpg" << true;
    QTest::newRow("upper case") << "ANA.JPG"
                                << "ANA.JPG" << true;
    QTest::newRow("png") << "foto.png"
                         << "foto.png.jpg" << true;
    QTest::newRow("jpeg") << "foto.jpeg"
                          << "foto.jpeg.jpg" << true;
    QTest::newRow("a bitmap's name") << "x.jpg.bmp"
                                     << "x.jpg.bmp" << false;
    QTest::newRow("a subfolder") << "2026\\ana"
                                 << "2026\\ana.jpg" << true;
    QTest::newRow("out of the folder") << "..\\ana"
                                       << "..\\ana.jpg" << false;
    QTest::newRow("absolute") << "/tmp/ana"
                              << "/tmp/ana.jpg" << false;
    QTest::newRow("drive") << "C:ana"
                           << "C:ana.jpg" << false;
}

void TstPhotoImporter::fileOfPhotoId()
{
    QFETCH(QString, photoId);
    QFETCH(QString, file);
    QFETCH(bool, holdsJpeg);
    QCOMPARE(PhotoNames::fileOf(photoId), file);
    QCOMPARE(PhotoNames::holdsJpeg(photoId), holdsJpeg);
}

void TstPhotoImporter::newPhotoId_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    // Signs are stripped and letters and digits kept; an empty result becomes "foto"; a taken id
    // gets "-2", "-3" and so on.
    QTest::newRow("the document") << "1.023.456" << QStringList{} << 30 << "1023456";
    QTest::newRow("document taken") << "777" << QStringList{"777", "777-2"} << 30 << "777-3";
    QTest::newRow("no document") << "  " << QStringList{} << 30 << "foto";
    QTest::newRow("no document, taken") << "" << QStringList{"foto"} << 30 << "foto-2";
    QTest::newRow("only signs") << "/\\:*?" << QStringList{} << 30 << "foto";
    QTest::newRow("letters kept") << "CE Nº 45" << QStringList{} << 30 << "CENº45";
    // "123456789" is cut to six, giving "123456", which is taken; "-2" needs two characters, so
    // the base shrinks to four: "1234-2".
    QTest::newRow("too long for the field") << "123456789" << QStringList{"123456"} << 6 << "1234-2";
}

void TstPhotoImporter::newPhotoId()
{
    QFETCH(QString, document);
    QFETCH(QStringList, taken);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    const QString id = PhotoNames::newPhotoId(document, maxLength,
                                              [&](const QString &candidate) { return taken.contains(candidate); });
    QCOMPARE(id, expected);
    // Checked for every row, not just the one that hits the limit.
    QVERIFY(id.size() <= maxLength);
}

void TstPhotoImporter::orderOfTaking()
{
    // Named against the order of taking; one without Exif, placed by its file's time.
    addPicture(QStringLiteral("IMG_0003.JPG"), Qt::green, 1);
    // The file times run opposite to the names: IMG_0003 at minute 1, the PNG at minute 2 and
    // IMG_0001 at minute 3.
    addPicture(QStringLiteral("IMG_0001.jpg"), Qt::blue, 3);
    Samples::writeFile(m_pictures + QStringLiteral("/IMG_0002.png"),
                       Samples::encode(QImage(QSize(8, 8), QImage::Format_RGB32), "PNG"));
    // The file is reopened because setFileTime works only on an open file.
    QFile png(m_pictures + QStringLiteral("/IMG_0002.png"));
    png.open(QIODevice::ReadWrite);
    QVERIFY(png.setFileTime(QDateTime(QDate(2026, 5, 4), QTime(9, 2)), QFileDevice::FileModificationTime));
    png.close();
    // The text file and a folder named like a JPEG must both be left out of the list.
    Samples::writeFile(m_pictures + QStringLiteral("/notas.txt"), "not a picture");
    QDir(m_pictures).mkdir(QStringLiteral("sub.jpg"));

    QStringList names;
    for (const FolderPicture &picture : PictureFolder::inOrderOfTaking(m_pictures))
        names << QFileInfo(picture.path).fileName();
    QCOMPARE(names, (QStringList{"IMG_0003.JPG", "IMG_0002.png", "IMG_0001.jpg"}));
}

// A phone's HEIC file goes where the time of taking in its Exif block puts it, among the
// camera's JPEG files, whatever its name and its file's time (today's).
void TstPhotoImporter::phonePictureInOrderOfTaking()
{
    // Between the JPEGs taken at minutes 1 and 3; the HEIC's name sorts first and its file time is
    // the present.
    const QDateTime taken(QDate(2026, 5, 4), QTime(9, 2, 30));
    const QImage scene = CameraJpeg::markedScene(64, 48, Qt::yellow, Qt::red);
    // The six-byte prefix goes before the TIFF header, as CameraHeic::write allows.
    if (!CameraHeic::write(m_pictures + QStringLiteral("/IMG_0000.HEIC"), scene,
                           QByteArray("Exif\0\0", 6) + CameraJpeg::exifTiff(CameraJpeg::upright, taken)))
        QSKIP("libheif has no HEVC encoder here to make the phone picture");
    addPicture(QStringLiteral("IMG_0003.JPG"), Qt::green, 1);
    addPicture(QStringLiteral("IMG_0001.jpg"), Qt::blue, 3);

    QStringList names;
    for (const FolderPicture &picture : PictureFolder::inOrderOfTaking(m_pictures))
        names << QFileInfo(picture.path).fileName();
    QCOMPARE(names, (QStringList{"IMG_0003.JPG", "IMG_0000.HEIC", "IMG_0001.jpg"}));
}

void TstPhotoImporter::planChanges_data()
{
    QTest::addColumn<QString>("changes"); // u<n>, d<n>, w<n> (leave without), a<n> (set aside)
    QTest::addColumn<QVector<int>>("pictures");
    QTest::addColumn<QVector<int>>("leftOver");

    // Three students, four pictures.
    QTest::newRow("as taken") << "" << QVector<int>{0, 1, 2} << QVector<int>{3};
    // u1 swaps the pictures of students 1 and 0; u0 has nobody above it, so nothing changes.
    QTest::newRow("second up") << "u1" << QVector<int>{1, 0, 2} << QVector<int>{3};
    QTest::newRow("first up: nothing") << "u0" << QVector<int>{0, 1, 2} << QVector<int>{3};
    // The last student takes the next picture, 3, and picture 2 becomes left over.
    QTest::newRow("last down: left over") << "d2" << QVector<int>{0, 1, 3} << QVector<int>{2};
    // Student 1 gets -1 (no picture), and each later student takes the picture that had been meant
    // for the one before.
    QTest::newRow("absent second student") << "w1" << QVector<int>{0, -1, 1} << QVector<int>{2, 3};
    // Picture 0 leaves the sequence, so every student takes the next one.
    QTest::newRow("retake set aside") << "a0" << QVector<int>{1, 2, 3} << QVector<int>{0};
    // w0 gives 0 no picture and shifts the rest (-1, 0, 1); u1 then swaps students 1 and 0.
    QTest::newRow("without, then moved up") << "w0u1" << QVector<int>{0, -1, 1} << QVector<int>{2, 3};
}

void TstPhotoImporter::planChanges()
{
    QFETCH(QString, changes);
    QFETCH(QVector<int>, pictures);
    QFETCH(QVector<int>, leftOver);

    PhotoPlan plan({{0, "A", "1", ""}, {1, "B", "2", ""}, {2, "C", "3", ""}},
                   {{"p0", {}, {}}, {"p1", {}, {}}, {"p2", {}, {}}, {"p3", {}, {}}});
    // Each change is a letter followed by a single-digit student index; a trailing odd character
    // and unknown letters are ignored.
    for (int i = 0; i + 1 < changes.size(); i += 2) {
        const int student = changes.mid(i + 1, 1).toInt();
        switch (changes[i].toLatin1()) {
        case 'u':
            plan.moveUp(student);
            break;
        case 'd':
            plan.moveDown(student);
            break;
        case 'w':
            plan.leaveWithout(student);
            break;
        case 'a':
            plan.setAside(student);
            break;
        }
    }
    QVector<int> actual;
    // pictureOf gives an index into the four pictures, or -1 for none.
    for (int s = 0; s < 3; ++s)
        actual << plan.pictureOf(s);
    QCOMPARE(actual, pictures);
    QCOMPARE(plan.leftOver(), leftOver);
}

void TstPhotoImporter::saveAndUndo()
{
    makeClass();
    const QMap<QString, QByteArray> before = filesBelow(QStringLiteral("imagenes"));
    addPicture(QStringLiteral("IMG_0009.JPG"), Qt::green, 1);
    addPicture(QStringLiteral("IMG_0008.JPG"), Qt::blue, 2, CameraJpeg::turnedRight);
    addPicture(QStringLiteral("IMG_0007.JPG"), Qt::yellow, 3);

    // Taken in the order 0009 (green), 0008 (blue, turned right), 0007 (yellow), these go to Ana,
    // Bruno and Carla as taken.
    PhotoPlan plan(PhotoPlan::studentsInView(*m_table), PictureFolder::inOrderOfTaking(m_pictures));
    QCOMPARE(plan.students().size(), 3);
    // This leaves Ana with blue and Bruno with green.
    plan.moveDown(0); // Ana and Bruno's pictures change places
    const ImportOutcome outcome = PhotoImporter::save(*m_table, plan);
    QCOMPARE(outcome.saved, 3);
    QVERIFY(outcome.unreadable.isEmpty());

    QVERIFY(sameColour(colourOf(QStringLiteral("imagenes/ana.jpg")), Qt::blue));
    QVERIFY(sameColour(colourOf(QStringLiteral("imagenes/B-22.jpg")), Qt::green));
    // Carla had no IdFoto, so her file is named from her document, "333".
    QVERIFY(sameColour(colourOf(QStringLiteral("imagenes/333.jpg")), Qt::yellow));
    const QImage ana(QStringLiteral("imagenes/ana.jpg"));
    // Upright, the blue picture is 800 x 600; the saved photo keeps all 600 rows and is 511 wide.
    QCOMPARE(ana.size(), QSize(511, 600));              // the full height of a picture 600 high
    // Row 5 lies in the red band, which is at the top only if the quarter turn was undone.
    QVERIFY(Samples::near(ana.pixel(255, 5), Qt::red)); // upright although taken turned
    // Ana's earlier photo, dated today in ISO form, must hold exactly the bytes it had before the
    // import.
    const QString kept =
        QStringLiteral("imagenes/anteriores/ana %1.jpg").arg(QDate::currentDate().toString(Qt::ISODate));
    QFile keptFile(kept);
    QVERIFY2(keptFile.open(QIODevice::ReadOnly), qPrintable(kept));
    QCOMPARE(keptFile.readAll(), before.value(QStringLiteral("ana.jpg")));
    // Disk index 3 is Carla and 2 is Bruno, because Otro sits at index 1.
    QCOMPARE(m_store->disk()[3][1].toString(), QStringLiteral("333"));
    QCOMPARE(m_store->disk()[2][1].toString(), QStringLiteral("B-22"));
    QVERIFY(PhotoImporter::canUndo());

    PhotoImporter::undoLast(*m_table);
    // The imported files go and ana.jpg returns to its earlier bytes; "anteriores" is a subfolder,
    // so it is not compared.
    QCOMPARE(filesBelow(QStringLiteral("imagenes")), before);
    QVERIFY(m_store->disk()[3][1].isNull() || m_store->disk()[3][1].toString().isEmpty());
    // After the undo, the filter and the three students in view are unchanged.
    QVERIFY(m_table->filtered());
    QCOMPARE(m_table->recordCount(), 3);
    QVERIFY(!PhotoImporter::canUndo());
}

// A photo put in place of an imported one after the import is set aside, not deleted.
void TstPhotoImporter::undoKeepsALaterPhoto()
{
    makeClass();
    addPicture(QStringLiteral("IMG_0001.JPG"), Qt::green, 1);
    const PhotoPlan plan(PhotoPlan::studentsInView(*m_table), PictureFolder::inOrderOfTaking(m_pictures));
    // A single picture, so only Ana gets a photo.
    QCOMPARE(PhotoImporter::save(*m_table, plan).saved, 1);
    const QByteArray later = Samples::encode(QImage(QSize(30, 30), QImage::Format_RGB32), "JPG");
    QVERIFY(Samples::writeFile(QStringLiteral("imagenes/ana.jpg"), later));

    PhotoImporter::undoLast(*m_table);
    const QMap<QString, QByteArray> kept = filesBelow(QStringLiteral("imagenes/anteriores"));
    // Only the later photo is left in "anteriores", so the copy of Ana's earlier photo is no
    // longer there.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first(), later);
    QVERIFY(kept.firstKey().startsWith(QStringLiteral("ana ")));
    QVERIFY(!PhotoImporter::canUndo());
}

void TstPhotoImporter::failedWriteChangesNothing()
{
    makeClass();
    const QMap<QString, QByteArray> before = filesBelow(QStringLiteral("imagenes"));
    addPicture(QStringLiteral("IMG_0001.JPG"), Qt::green, 1);
    addPicture(QStringLiteral("IMG_0002.JPG"), Qt::blue, 2);
    addPicture(QStringLiteral("IMG_0003.JPG"), Qt::yellow, 3);
    const PhotoPlan plan(PhotoPlan::studentsInView(*m_table), PictureFolder::inOrderOfTaking(m_pictures));
    // A copy of the register taken before saving, to compare against afterwards.
    const QVector<Record> register_ = m_store->disk();

    // Carla's new IdFoto is the one write to the register, after the files were placed.
    m_store->failNextWrite(QStringLiteral("Record locked by another user."));
    try {
        PhotoImporter::save(*m_table, plan);
        // Reached only if save returns normally.
        QFAIL("no failure");
    } catch (const Exception &failure) {
        QCOMPARE(failure.message(), QStringLiteral("Record locked by another user."));
    }
    // Nothing written, replaced or set aside is left, and no undo is offered.
    QCOMPARE(filesBelow(QStringLiteral("imagenes")), before);
    QVERIFY(filesBelow(QStringLiteral("imagenes/anteriores")).isEmpty());
    QCOMPARE(m_store->disk(), register_);
    QVERIFY(!PhotoImporter::canUndo());
}

QTEST_MAIN(CatchingTest<TstPhotoImporter>)
#include "tst_photoimporter.moc"
