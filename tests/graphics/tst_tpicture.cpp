/*
 * Exercises TPicture, which loads JPEG, bitmap, icon and Windows metafile pictures chosen by file
 * extension, through loadFromFile, size, image, draw and clear. Each test writes sample bytes into
 * the shared temporary folder m_dir, loads them, and checks either the decoded pixels or the
 * exception message that failureOf catches. The replacement open at the top counts calls that open
 * a file ending in settled.jpg, so unchangedFileIsNotReadAgain can tell a fresh read from a reused
 * one. Several tests show that a JPEG load reads only enough to learn the size, while decoding and
 * its failures come later, once per load.
 */
#include "catchingtest.h"
#include "graphics/tpicture.h"

#include "base/exception.h"
#include "oddfiles.h"
#include "samples.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <jerror.h>
#include <jpeglib.h>

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <type_traits>

// open as the library sees it: the real one, with the openings of files whose name
// ends in 'watchedName' counted.
namespace {
// Suffix compared against each opened path; any path that merely ends in this text is counted too,
// whatever its folder.
const char *watchedName = "settled.jpg";
// Reset by unchangedFileIsNotReadAgain right before the load it measures, so the count covers that
// load alone.
int watchedOpens = 0;
} // namespace

// Defining open with C linkage in the test binary makes calls that resolve to the open symbol
// reach this function first; it counts and then forwards every call unchanged.
extern "C" int open(const char *path, int flags, ...)
{
    using Real = int (*)(const char *, int, ...);
    // RTLD_NEXT finds the next definition of open after this one, the C library's; being static,
    // the lookup runs once, on the first call.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    // The third argument exists only when the flags say a file may be created, as open's contract
    // requires; reading it otherwise would fetch a value the caller never passed.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        // A mode_t passed through the ellipsis arrives promoted to int, so it is read back as int.
        mode = mode_t(va_arg(args, int));
        va_end(args);
    }
    const size_t length = strlen(path), watched = strlen(watchedName);
    // Compares the last strlen(watchedName) characters, so /tmp/x/settled.jpg matches; the length
    // test first skips paths shorter than the name, keeping the pointer inside the path.
    if (length >= watched && strcmp(path + length - watched, watchedName) == 0)
        ++watchedOpens;
    // mode stays 0 when the flags did not ask for it; open reads it only under those same flags.
    return real(path, flags, mode);
}

namespace {

// The message of the exception 'f' throws, checked to be of type E; empty when none.
template<typename E>
QString failureOf(const std::function<void()> &f)
{
    // Only exceptions derived from Exception are caught here; any other kind leaves this function.
    try {
        f();
    } catch (const Exception &e) {
        // When E is Exception itself every caught exception matches, so the check is compiled out;
        // otherwise a mismatched type returns a prefixed message that no expected message in these
        // tests equals, so the comparison fails.
        if constexpr (!std::is_same_v<E, Exception>) {
            if (!dynamic_cast<const E *>(&e))
                return QStringLiteral("wrong exception type: ") + e.message();
        }
        return e.message();
    }
    // An empty string means nothing was thrown, which is why the data tables use an empty error
    // for a load that must succeed.
    return QString();
}

// 'jpeg' with a second frame header after the scan: the header is sound, the body is not.
QByteArray withDamagedBody(const QByteArray &jpeg)
{
    // Precondition: the input holds a baseline frame marker 0xFFC0, as damagedBodyFailsOncePerLoad
    // verifies before calling.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    // The big-endian segment length counts its own two bytes but not the two marker bytes, so the
    // whole segment spans 2 + sofLength bytes from sof.
    const int sofLength = (uchar(jpeg[sof + 2]) << 8) | uchar(jpeg[sof + 3]);
    // Drops the final end-of-image marker, appends the copied frame header and closes with a new
    // end-of-image, so the scan decodes in full and libjpeg only then meets a second frame header,
    // which the tests expect as JERR_SOF_DUPLICATE.
    return jpeg.left(jpeg.size() - 2) + jpeg.mid(sof, 2 + sofLength) + QByteArray("\xff\xd9", 2);
}

// The message form the picture gives for a libjpeg error code n, as the tests expect it: JPEG
// error #n.
QString jpegError(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

} // namespace

// Registers OddFile with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(OddFile)

class TstTPicture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatByExtension_data();
    void formatByExtension();
    void notAJpegHeader_data();
    void notAJpegHeader();
    void missingFileNamesThePathAsGiven();
    void oddFileRefused_data();
    void oddFileRefused();
    void failedLoadKeepsThePreviousPicture();
    void emptyJpegFailsOnceAtDecode();
    void damagedBodyFailsOncePerLoad();
    void truncatedJpegShowsWhatDecoded();
    void reducedScaleDecode_data();
    void reducedScaleDecode();
    void grayscaleJpeg();
    void fileFoundWhateverItsLetterCase();
    void everyLoadReadsTheFileAgain();
    void unchangedFileIsNotReadAgain_data();
    void largeJpegReadWhenDrawn_data();
    void largeJpegReadWhenDrawn();
    void unchangedFileIsNotReadAgain();
    void hugeDimensionsRefused_data();
    void hugeDimensionsRefused();
    void jpegLimitIsOnWhatIsDecoded_data();
    void jpegLimitIsOnWhatIsDecoded();
    void largePhotoShowsInABox();
    void drawStretches();
    void clearEmpties();

private:
    // Every test writes into this one folder, shared by the whole test object, so a name reused
    // across tests overwrites the earlier file.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Created with the test object and removed with it; initTestCase checks that it was created.
    QTemporaryDir m_dir;
    // A 64 x 48 JPEG with a red left half and blue right half, so pixels with x below 32 are
    // expected red; set in initTestCase, which QTest runs before the other slots.
    QByteArray m_jpeg;
};

void TstTPicture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_jpeg = Samples::encode(Samples::halves(64, 48, Qt::red, Qt::blue), "jpg");
    QVERIFY(!m_jpeg.isEmpty());
}

void TstTPicture::formatByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // empty: loads

    // One valid sample per format; the same bytes are reused under other names to show that the
    // extension picks the reader and the content must then suit it.
    const QByteArray jpeg = Samples::encode(Samples::halves(8, 8, Qt::red, Qt::blue), "jpg");
    const QByteArray bmp = Samples::encode(Samples::halves(8, 6, Qt::red, Qt::blue), "bmp");
    const QByteArray ico = Samples::encode(Samples::halves(16, 16, Qt::red, Qt::blue), "ico");
    const QByteArray wmf = Samples::wmfLeftHalf(1440, 1440, Qt::red);
    const QByteArray emf = Samples::emfLeftHalf(10, Qt::red);

    QTest::newRow("jpg") << "a.jpg" << jpeg << "";
    QTest::newRow("JPEG upper case") << "a.JPEG" << jpeg << "";
    QTest::newRow("bmp") << "a.bmp" << bmp << "";
    // Extensions match whatever their letter case, and only the last one counts: x.jpg.bmp is read
    // as a bitmap.
    QTest::newRow("x.jpg.bmp is a bitmap") << "x.jpg.bmp" << bmp << "";
    QTest::newRow("ico") << "a.Ico" << ico << "";
    QTest::newRow("wmf") << "a.wmf" << wmf << "";
    QTest::newRow("emf") << "a.EMF" << emf << "";
    // The metafile reader accepts either metafile format whatever the extension says.
    QTest::newRow("emf content in a .wmf name") << "b.wmf" << emf << "";
    QTest::newRow("x.jpg.png unknown") << "x.jpg.png" << jpeg << "Unknown picture file extension (.png)";
    QTest::newRow("extension as written") << "x.PnG" << jpeg << "Unknown picture file extension (.PnG)";
    // The message repeats the extension as written; a name with no dot in its last part gives an
    // empty extension, and the rows with no content create no file, so the extension is refused
    // before any open.
    QTest::newRow("no extension") << "photo" << jpeg << "Unknown picture file extension (.)";
    QTest::newRow("dot only in folder") << "dir.jpg/photo" << QByteArray() << "Unknown picture file extension (.)";
    QTest::newRow("unknown, file missing") << "missing.gif" << QByteArray() << "Unknown picture file extension (.gif)";
    // A known extension with the wrong content fails with that format's own message.
    QTest::newRow("jpeg bytes named bmp") << "c.bmp" << jpeg << "Bitmap image is not valid";
    QTest::newRow("bitmap bytes named ico") << "c.ico" << bmp << "Icon image is not valid";
    QTest::newRow("text named wmf") << "c.wmf" << QByteArray("not a metafile at all, just text")
                                    << "Metafile is not valid";
    QTest::newRow("empty emf") << "d.emf" << QByteArray("") << "Metafile is not valid";
}

void TstTPicture::formatByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    const QString file = path(name);
    // The file is written when there is content or the load should succeed; an empty but non-null
    // array, as in the empty emf row, still writes a zero-byte file.
    if (!content.isNull() || error.isEmpty()) {
        // Creates parent folders for names such as dir.jpg/photo when the file is written.
        QDir().mkpath(QFileInfo(file).path());
        QVERIFY(Samples::writeFile(file, content));
    }
    TPicture picture;
    // Every failing row expects EInvalidGraphic; an exception of another type shows up as a
    // wrong-type message instead.
    QCOMPARE(failureOf<EInvalidGraphic>([&] { picture.loadFromFile(file); }), error);
    if (error.isEmpty()) {
        QVERIFY(!picture.isEmpty());
        QCOMPARE(picture.fileName(), file);
        QVERIFY(!picture.size().isEmpty());
        QVERIFY(!picture.image().isNull());
    } else {
        QVERIFY(picture.isEmpty());
    }
}

void TstTPicture::notAJpegHeader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("code");
    // Codes are libjpeg's own: bytes that do not start with the start-of-image marker give
    // JERR_NO_SOI, and that marker followed by nothing gives JERR_NO_IMAGE.
    QTest::newRow("text") << QByteArray("GIF89a, not a JPEG") << int(JERR_NO_SOI);
    QTest::newRow("one byte") << QByteArray("\xff") << int(JERR_NO_SOI);
    QTest::newRow("png bytes") << Samples::encode(Samples::halves(4, 4, Qt::red, Qt::blue), "png") << int(JERR_NO_SOI);
    QTest::newRow("start of image only") << QByteArray("\xff\xd8") << int(JERR_NO_IMAGE);
}

void TstTPicture::notAJpegHeader()
{
    QFETCH(QByteArray, content);
    QFETCH(int, code);
    const QString file = path(QStringLiteral("bad.jpg"));
    QVERIFY(Samples::writeFile(file, content));
    TPicture picture;
    // These failures come from loadFromFile itself, unlike the empty file in
    // emptyJpegFailsOnceAtDecode, and leave the picture empty.
    QCOMPARE(failureOf<EJPEG>([&] { picture.loadFromFile(file); }), jpegError(code));
    QVERIFY(picture.isEmpty());
}

void TstTPicture::missingFileNamesThePathAsGiven()
{
    // A Windows-style path with backslashes into a folder that does not exist; the message must
    // carry it unchanged.
    const QString given = m_dir.path() + QStringLiteral("\\imagenes\\nobody.jpg");
    TPicture picture;
    QCOMPARE(failureOf<EFOpenError>([&] { picture.loadFromFile(given); }), QStringLiteral("Cannot open file ") + given);
    // A folder whose name ends in .jpg passes the extension check and must then fail as a file
    // that cannot be opened.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.jpg"));
    const QString folder = path(QStringLiteral("folder.jpg"));
    QCOMPARE(failureOf<EFOpenError>([&] { picture.loadFromFile(folder); }),
             QStringLiteral("Cannot open file ") + folder);
}

void TstTPicture::oddFileRefused_data()
{
    QTest::addColumn<OddFile>("odd");
    QTest::addColumn<QString>("name");

    // Each odd kind is tried under several extensions so that every reader refuses it.
    QTest::newRow("FIFO as a photo") << OddFile::Fifo << "fifo.jpg";
    QTest::newRow("FIFO as a bitmap") << OddFile::Fifo << "fifo.bmp";
    QTest::newRow("FIFO as a metafile") << OddFile::Fifo << "fifo.wmf";
    QTest::newRow("link to /dev/zero as a photo") << OddFile::LinkToDevZero << "zero.jpg";
    QTest::newRow("link to /dev/zero as an icon") << OddFile::LinkToDevZero << "zero.ico";
    QTest::newRow("folder as a metafile") << OddFile::Folder << "folder.emf";
    QTest::newRow("photo over 64 MB") << OddFile::OverLimit << "huge.jpg";
    QTest::newRow("metafile over 64 MB") << OddFile::OverLimit << "huge.emf";
}

// The picture's own "cannot open" message, naming the file as given, and no wait.
void TstTPicture::oddFileRefused()
{
    QFETCH(OddFile, odd);
    QFETCH(QString, name);
    // 64 << 20 is 64 MB, the size the OverLimit rows are named after.
    QVERIFY(makeOddFile(path(name), odd, 64 << 20));
    // The name is upper-cased and joined with a backslash, so the loader must resolve both to find
    // the file, while the message still names the path as given.
    const QString given = m_dir.path() + QLatin1Char('\\') + name.toUpper();
    TPicture picture;
    QString failure;
    // The load runs inside finishesInTime, which is also given the real path; the test requires
    // the load to end rather than wait on the FIFO or keep reading.
    QVERIFY(
        finishesInTime([&] { failure = failureOf<EFOpenError>([&] { picture.loadFromFile(given); }); }, path(name)));
    QCOMPARE(failure, QStringLiteral("Cannot open file ") + given);
    QVERIFY(picture.isEmpty());
}

void TstTPicture::failedLoadKeepsThePreviousPicture()
{
    const QString good = path(QStringLiteral("keep.jpg"));
    QVERIFY(Samples::writeFile(good, m_jpeg));
    TPicture picture;
    // A first good load; each failure below comes from a different stage: unknown extension,
    // missing file, and a header libjpeg rejects.
    picture.loadFromFile(good);
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, picture.loadFromFile(path(QStringLiteral("keep.png"))));
    QVERIFY_THROWS_EXCEPTION(EFOpenError, picture.loadFromFile(path(QStringLiteral("gone.jpg"))));
    QVERIFY(Samples::writeFile(path(QStringLiteral("text.jpg")), "text"));
    QVERIFY_THROWS_EXCEPTION(EJPEG, picture.loadFromFile(path(QStringLiteral("text.jpg"))));
    // After all three failures the name, size and pixels are still those of keep.jpg; x = 5 lies
    // in the red left half.
    QCOMPARE(picture.fileName(), good);
    QCOMPARE(picture.size(), QSize(64, 48));
    QVERIFY(Samples::near(picture.image().pixel(5, 24), Qt::red));
}

void TstTPicture::emptyJpegFailsOnceAtDecode()
{
    const QString file = path(QStringLiteral("empty.jpg"));
    QVERIFY(Samples::writeFile(file, QByteArray()));
    TPicture picture;
    // A zero-byte .jpg passes loadFromFile and the picture is not empty; the error surfaces at the
    // first decode.
    picture.loadFromFile(file);
    QVERIFY(!picture.isEmpty());
    QCOMPARE(failureOf<EJPEG>([&] { picture.image(); }), jpegError(JERR_INPUT_EMPTY));
    QImage later;
    // Once reported, the failure is not raised again for this load: later calls, with or without a
    // target size, return a null image quietly.
    QCOMPARE(failureOf<EJPEG>([&] { later = picture.image(); }), QString());
    QVERIFY(later.isNull());
    QCOMPARE(failureOf<EJPEG>([&] { picture.image(QSize(10, 10)); }), QString());

    // A new load of the same file reports it again, once.
    picture.loadFromFile(file);
    // Reloading starts over, so the first decode after it, here a sized one, reports again and the
    // next one does not.
    QCOMPARE(failureOf<EJPEG>([&] { picture.image(QSize(10, 10)); }), jpegError(JERR_INPUT_EMPTY));
    QCOMPARE(failureOf<EJPEG>([&] { picture.image(); }), QString());
}

void TstTPicture::damagedBodyFailsOncePerLoad()
{
    // Checks the precondition of withDamagedBody.
    QVERIFY(m_jpeg.indexOf(QByteArray("\xff\xc0", 2)) > 0);
    const QByteArray damaged = withDamagedBody(m_jpeg);
    const QString file = path(QStringLiteral("damaged.jpg"));
    QVERIFY(Samples::writeFile(file, damaged));

    TPicture picture;
    picture.loadFromFile(file);
    // The size comes from the intact first frame header.
    QCOMPARE(picture.size(), QSize(64, 48));
    QImage canvas(64, 48, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The first decode of this load reaches the duplicate frame header only after the whole scan.
    QCOMPARE(failureOf<EJPEG>([&] { picture.draw(painter, QRectF(0, 0, 64, 48)); }), jpegError(JERR_SOF_DUPLICATE));
    QVERIFY(Samples::near(canvas.pixel(5, 24), Qt::red)); // drawn before the failure was raised
    // Later draws and image calls of the same load raise nothing and still give the pixels of the
    // scan.
    QCOMPARE(failureOf<EJPEG>([&] { picture.draw(painter, QRectF(0, 0, 64, 48)); }), QString());
    QImage decoded;
    QCOMPARE(failureOf<EJPEG>([&] { decoded = picture.image(); }), QString());
    QVERIFY(Samples::near(decoded.pixel(5, 24), Qt::red)); // the scan itself was read

    // A new load of the same file reports the error once more at its first decode.
    picture.loadFromFile(file);
    QCOMPARE(failureOf<EJPEG>([&] { picture.image(); }), jpegError(JERR_SOF_DUPLICATE));
}

void TstTPicture::truncatedJpegShowsWhatDecoded()
{
    const QByteArray big = Samples::encode(Samples::halves(256, 256, Qt::red, Qt::blue), "jpg");
    const QString file = path(QStringLiteral("cut.jpg"));
    // Keeps only the first half of the bytes of a 256 x 256 sample, cutting off the lower rows'
    // data.
    QVERIFY(Samples::writeFile(file, big.left(big.size() / 2)));
    TPicture picture;
    picture.loadFromFile(file);
    QImage decoded;
    // A truncated body is not reported as a failure: the image has the full size, with only the
    // rows that had data filled.
    QCOMPARE(failureOf<EJPEG>([&] { decoded = picture.image(); }), QString());
    QCOMPARE(decoded.size(), QSize(256, 256));
    QVERIFY(Samples::near(decoded.pixel(10, 2), Qt::red));
    QVERIFY(Samples::near(decoded.pixel(245, 2), Qt::blue));
    QVERIFY(!Samples::near(decoded.pixel(245, 253), Qt::blue)); // never reached
}

void TstTPicture::reducedScaleDecode_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("decoded");
    // Decoding uses 1, 1/2, 1/4 or 1/8 of 800 x 600, the smallest that still reaches the target in
    // both directions: 400 x 300 fits the half exactly, 401 x 300 needs full size since 400 < 401,
    // and 150 x 150 gets the quarter, 200 x 150, because an eighth gives only 100 x 75.
    QTest::newRow("natural size for no target") << QSize() << QSize(800, 600);
    QTest::newRow("larger target") << QSize(1000, 1000) << QSize(800, 600);
    QTest::newRow("half") << QSize(400, 300) << QSize(400, 300);
    QTest::newRow("just over half") << QSize(401, 300) << QSize(800, 600);
    QTest::newRow("quarter") << QSize(150, 150) << QSize(200, 150);
    QTest::newRow("eighth for a small box") << QSize(100, 75) << QSize(100, 75);
    // 105 > 100, so the eighth is too narrow and the quarter, 200 x 150, is taken.
    QTest::newRow("a box just larger than an eighth") << QSize(105, 75) << QSize(200, 150);
    // Only the height decides here: a quarter gives 150 < 200 rows, so the half, 400 x 300, is
    // used.
    QTest::newRow("tall box needs the height") << QSize(10, 200) << QSize(400, 300);
}

void TstTPicture::reducedScaleDecode()
{
    QFETCH(QSize, target);
    QFETCH(QSize, decoded);
    // Encoded once for all rows, being static; each row still rewrites the file.
    static const QByteArray large = Samples::encode(Samples::halves(800, 600, Qt::red, Qt::blue), "jpg");
    const QString file = path(QStringLiteral("large.jpg"));
    QVERIFY(Samples::writeFile(file, large));
    TPicture picture;
    picture.loadFromFile(file);
    QCOMPARE(picture.size(), QSize(800, 600));
    const QImage image = picture.image(target);
    QCOMPARE(image.size(), decoded);
    // Sampled at a quarter and three quarters of the width, inside each colored half at any scale.
    QVERIFY(Samples::near(image.pixel(image.width() / 4, image.height() / 2), Qt::red));
    QVERIFY(Samples::near(image.pixel(image.width() * 3 / 4, image.height() / 2), Qt::blue));
    // A coarse decode is replaced when a finer one is asked for.
    QCOMPARE(picture.image().size(), QSize(800, 600));
}

void TstTPicture::grayscaleJpeg()
{
    QImage gray(32, 32, QImage::Format_Grayscale8);
    gray.fill(200);
    const QString file = path(QStringLiteral("gray.jpg"));
    // A single-channel source gives a grayscale JPEG; the decoded pixel must come back with red,
    // green and blue all near 200, within 4.
    QVERIFY(Samples::writeFile(file, Samples::encode(gray, "jpg")));
    TPicture picture;
    picture.loadFromFile(file);
    QVERIFY(Samples::near(picture.image().pixel(16, 16), QColor(200, 200, 200), 4));
}

void TstTPicture::fileFoundWhateverItsLetterCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Imagenes")));
    // On disk the names are Imagenes/ANA.jpg; the load below asks for imagenes and ana.JPG, with
    // backslashes.
    QVERIFY(Samples::writeFile(dir.filePath(QStringLiteral("Imagenes/ANA.jpg")), m_jpeg));

    const QString previous = QDir::currentPath();
    // The relative path is resolved from the working directory, so the test moves into the
    // temporary folder.
    QVERIFY(QDir::setCurrent(dir.path()));
    TPicture picture;
    const QString failure = failureOf<Exception>([&] { picture.loadFromFile(QStringLiteral(".\\imagenes\\ana.JPG")); });
    // Restored before any check, so a failing comparison cannot leave later tests in the temporary
    // folder.
    QDir::setCurrent(previous);
    QCOMPARE(failure, QString());
    QCOMPARE(picture.size(), QSize(64, 48));
    // fileName keeps the path as given, not the one found on disk.
    QCOMPARE(picture.fileName(), QStringLiteral(".\\imagenes\\ana.JPG"));
}

void TstTPicture::unchangedFileIsNotReadAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("opens"); // of the file by the second load
    QTest::addColumn<QSize>("size");
    // opens counts opens of settled.jpg during the second load only: none when nothing changed,
    // one for a rewrite with its time put back, a rename over it, a file changed within the last
    // hour, or a file whose first decode failed.
    QTest::newRow("unchanged") << "none" << 0 << QSize(64, 48);
    QTest::newRow("rewritten, its date put back") << "rewrite" << 1 << QSize(20, 10);
    QTest::newRow("replaced by another file") << "replace" << 1 << QSize(20, 10);
    // This row skips ageing, so the file was modified just now and is read again though its
    // content is the same.
    QTest::newRow("written just now") << "recent" << 1 << QSize(64, 48);
    QTest::newRow("could not be decoded") << "damaged" << 1 << QSize(64, 48);
}

// A photo loaded again while nothing changed, as a walk through the table does for each
// record, is not read again; any sign of a change reads it.
void TstTPicture::unchangedFileIsNotReadAgain()
{
    QFETCH(QString, change);
    QFETCH(int, opens);
    QFETCH(QSize, size);
    const QString file = path(QStringLiteral("settled.jpg"));
    // Removed first because the name is fixed by watchedName and the rows run in turn in the same
    // folder.
    QFile::remove(file);
    const QByteArray other = Samples::encode(Samples::halves(20, 10, Qt::green, Qt::green), "jpg");
    QVERIFY(Samples::writeFile(file, change == "damaged" ? withDamagedBody(m_jpeg) : m_jpeg));
    // Sets access and modification times one hour back, so the file looks settled rather than just
    // written.
    const auto age = [&] {
        const time_t past = ::time(nullptr) - 3600;
        const timespec times[2] = {{past, 0}, {past, 0}};
        // A failing QCOMPARE here returns from the lambda only, though QTest still records the
        // failure.
        QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    };
    if (change != "recent")
        age();
    TPicture picture;
    picture.loadFromFile(file);
    // The size shows the first load read the header; the decode below decides whether this load's
    // data decoded.
    QCOMPARE(picture.size(), QSize(64, 48));
    if (change == "damaged")
        QVERIFY(!failureOf<EJPEG>([&] { picture.image(); }).isEmpty());
    else
        QVERIFY(Samples::near(picture.image().pixel(5, 24), Qt::red));

    // The rewrite truncates the same file in place and then puts the old time back, so the
    // modification time alone cannot show the change.
    if (change == "rewrite") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(other);
        f.close();
        age();
    } else if (change == "replace") {
        QVERIFY(Samples::writeFile(file + ".new", other));
        QVERIFY(::rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()) == 0);
        age();
    }
    // Reset right before the second load so earlier opens, including the first load's, are not
    // counted.
    watchedOpens = 0;
    picture.loadFromFile(file);
    QCOMPARE(watchedOpens, opens);
    // 20 x 10 shows the second load saw the new content in the rewrite and replace rows.
    QCOMPARE(picture.size(), size);
    // A damaged file that is read again fails again at its first decode.
    if (change == "damaged")
        QVERIFY(!failureOf<EJPEG>([&] { picture.image(); }).isEmpty());
}

void TstTPicture::largeJpegReadWhenDrawn_data()
{
    QTest::addColumn<int>("cameraNotesKb"); // before the frame header
    QTest::addColumn<bool>("removedBeforeDrawing");
    QTest::newRow("drawn whole") << 0 << false;
    // 240 KB of APP1 segments before the frame header put the header deep in the file.
    QTest::newRow("header after large camera notes") << 240 << false;
    QTest::newRow("file gone before drawing") << 0 << true;
}

// A photo of several hundred kilobytes: loading reads its start, drawing the file. A
// file gone in between shows nothing, and says nothing.
void TstTPicture::largeJpegReadWhenDrawn()
{
    QFETCH(int, cameraNotesKb);
    QFETCH(bool, removedBeforeDrawing);
    QImage noise(800, 800, QImage::Format_RGB32);
    // A fixed seed and a linear congruential step give the same noise on every run; noise
    // compresses poorly, which at quality 98 makes a file of several hundred kilobytes.
    quint32 seed = 7;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Rows above 400 have red 200..239 and green 0..39, rows below the same with red and
            // blue swapped; the closing checks allow 40 around 220 and 20.
            noise.setPixel(x, y,
                           y < 400 ? qRgb(200 + int(seed % 40), int(seed >> 24) % 40, 20)
                                   : qRgb(20, int(seed >> 24) % 40, 200 + int(seed % 40)));
        }
    }
    QByteArray jpeg = Samples::encode(noise, "jpg", 98);
    QByteArray notes;
    // One APP1 segment per 60 KB: for 240 the loop runs at 0, 60, 120 and 180, giving four
    // segments of 2 + 2 + 61440 = 61444 bytes each.
    for (int kb = 0; kb < cameraNotesKb; kb += 60) {
        // The length field counts its own two bytes plus 60 KB of data, 61442, which fits its 16
        // bits.
        const int length = 60 * 1024 + 2;
        notes += QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + QByteArray(60 * 1024, 'n');
    }
    // Inserted right after the two start-of-image bytes, so the segments come before the frame
    // header.
    jpeg.insert(2, notes);
    // The message shows the actual size if the file came out too small to test a large read.
    QVERIFY2(jpeg.size() > 256 * 1024, qPrintable(QString::number(jpeg.size())));
    const QString file = path(QStringLiteral("large.jpg"));
    QVERIFY(Samples::writeFile(file, jpeg));

    TPicture picture;
    picture.loadFromFile(file);
    QCOMPARE(picture.size(), QSize(800, 800));
    // Removed after the load and before the first decode, so the file is gone when the picture
    // first needs its data.
    if (removedBeforeDrawing)
        QVERIFY(QFile::remove(file));
    QImage decoded;
    // Nothing is thrown though the file is gone; the image is just null.
    QCOMPARE(failureOf<Exception>([&] { decoded = picture.image(); }), QString());
    if (removedBeforeDrawing) {
        QVERIFY(decoded.isNull());
        return;
    }
    QVERIFY(Samples::near(decoded.pixel(400, 10), QColor(220, 20, 20), 40));
    QVERIFY(Samples::near(decoded.pixel(400, 790), QColor(20, 20, 220), 40));
}

void TstTPicture::everyLoadReadsTheFileAgain()
{
    const QString file = path(QStringLiteral("again.jpg"));
    QVERIFY(Samples::writeFile(file, m_jpeg));
    TPicture picture;
    picture.loadFromFile(file);
    QVERIFY(Samples::near(picture.image().pixel(5, 5), Qt::red));
    // The new content is written moments after the first, so the file looks just written and the
    // next load must read it again.
    QVERIFY(Samples::writeFile(file, Samples::encode(Samples::halves(20, 10, Qt::green, Qt::green), "jpg")));
    picture.loadFromFile(file);
    QCOMPARE(picture.size(), QSize(20, 10));
    QVERIFY(Samples::near(picture.image().pixel(5, 5), Qt::green));
}

void TstTPicture::hugeDimensionsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    // Loads without error: for JPEG the size limit applies at decode, as
    // jpegLimitIsOnWhatIsDecoded shows.
    QTest::newRow("jpeg 20000 x 20000 is decoded at reduced scale")
        << "huge.jpg" << Samples::jpegClaiming(20000, 20000) << "";
    QTest::newRow("jpeg 10000 x 10000 is allowed") << "big.jpg" << Samples::jpegClaiming(10000, 10000) << "";

    QByteArray bmp = Samples::encode(Samples::halves(4, 4, Qt::red, Qt::blue), "bmp");
    // In a bitmap header the width and height are little-endian fields at byte offsets 18 and 22;
    // patching both makes a 4 x 4 file claim 12000 x 12000, refused at load.
    const qint32 side = qToLittleEndian(qint32(12000));
    memcpy(bmp.data() + 18, &side, 4);
    memcpy(bmp.data() + 22, &side, 4);
    QTest::newRow("bitmap 12000 x 12000") << "huge.bmp" << bmp << "Picture is too large (12000 x 12000 pixels)";
    // The expected size is 30000 × 96 = 2880000 pixels a side.
    QTest::newRow("metafile 1 inch per unit")
        << "huge.wmf" << Samples::wmfLeftHalf(30000, 1, Qt::red) << "Picture is too large (2880000 x 2880000 pixels)";
}

void TstTPicture::hugeDimensionsRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QVERIFY(Samples::writeFile(path(name), content));
    TPicture picture;
    // Rows with an empty error expect loadFromFile to throw nothing.
    QCOMPARE(failureOf<EInvalidGraphic>([&] { picture.loadFromFile(path(name)); }), error);
}

void TstTPicture::jpegLimitIsOnWhatIsDecoded_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QString>("error");
    // Without a target the full 24000 x 24000 is refused; a target of 11000 picks the half, 12000,
    // still too large; the 105 box picks the eighth, 3000 x 3000, which is allowed.
    QTest::newRow("full size") << QSize() << "Picture is too large (24000 x 24000 pixels)";
    QTest::newRow("half size still too large") << QSize(11000, 11000) << "Picture is too large (12000 x 12000 pixels)";
    QTest::newRow("the photo box") << QSize(105, 105) << "";
}

void TstTPicture::jpegLimitIsOnWhatIsDecoded()
{
    QFETCH(QSize, target);
    QFETCH(QString, error);
    const QString file = path(QStringLiteral("claiming.jpg"));
    QVERIFY(Samples::writeFile(file, Samples::jpegClaiming(24000, 24000)));
    TPicture picture;
    picture.loadFromFile(file);
    // Loading reports the claimed size without refusing it.
    QCOMPARE(picture.size(), QSize(24000, 24000));
    QCOMPARE(failureOf<EInvalidGraphic>([&] { picture.image(target); }), error);
    // Refused once for the load, like a damaged body.
    QCOMPARE(failureOf<EInvalidGraphic>([&] { picture.image(target); }), QString());
}

// A sound photo of 108 megapixels, as a phone takes it, shows in the photo box.
void TstTPicture::largePhotoShowsInABox()
{
    // 12000 x 9000 one-byte pixels, 108,000,000 bytes.
    QImage photo(12000, 9000, QImage::Format_Grayscale8);
    photo.fill(200);
    const QString file = path(QStringLiteral("phone.jpg"));
    QVERIFY(Samples::writeFile(file, Samples::encode(photo, "jpg", 50)));
    // Frees the source image before the picture decodes, so both are not held at once.
    photo = QImage();
    TPicture picture;
    picture.loadFromFile(file);
    QCOMPARE(picture.size(), QSize(12000, 9000));
    QImage box(105, 105, QImage::Format_RGB32);
    box.fill(Qt::black);
    QPainter painter(&box);
    picture.draw(painter, QRectF(0, 0, 105, 105));
    painter.end();
    QVERIFY(Samples::near(box.pixel(52, 52), QColor(200, 200, 200)));
    // An eighth is the smallest scale used: 12000 / 8 = 1500 and 9000 / 8 = 1125, still larger
    // than the 105 box.
    QCOMPARE(picture.image(QSize(105, 105)).size(), QSize(1500, 1125));
}

void TstTPicture::drawStretches()
{
    const QString file = path(QStringLiteral("stretch.jpg"));
    QVERIFY(Samples::writeFile(file, m_jpeg));
    TPicture picture;
    picture.loadFromFile(file);
    QImage canvas(200, 50, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The 64 x 48 picture fills the 200 x 50 rectangle without keeping its proportions: red covers
    // x below 100 and blue the rest, at the top and bottom rows alike.
    picture.draw(painter, QRectF(0, 0, 200, 50));
    painter.end();
    QVERIFY(Samples::near(canvas.pixel(5, 2), Qt::red));
    QVERIFY(Samples::near(canvas.pixel(90, 47), Qt::red));
    QVERIFY(Samples::near(canvas.pixel(110, 2), Qt::blue));
    QVERIFY(Samples::near(canvas.pixel(195, 47), Qt::blue));
}

void TstTPicture::clearEmpties()
{
    const QString file = path(QStringLiteral("clear.jpg"));
    QVERIFY(Samples::writeFile(file, m_jpeg));
    TPicture picture;
    QVERIFY(picture.isEmpty());
    picture.loadFromFile(file);
    // clear after a load returns to the state of a new picture: empty, an invalid size, and a null
    // image given without throwing.
    picture.clear();
    QVERIFY(picture.isEmpty());
    QCOMPARE(picture.size(), QSize());
    QVERIFY(picture.image().isNull());
}

// QTEST_MAIN creates the application object that painting on a QImage needs and runs the private
// slots in declaration order.
QTEST_MAIN(CatchingTest<TstTPicture>)
#include "tst_tpicture.moc"
