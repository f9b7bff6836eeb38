// Camera pictures made into identity photos: the Exif time of taking, the orientation,
// the portrait frame, the size and the JPEG written.
#include "catchingtest.h"
#include "graphics/camerapicture.h"
#include "graphics/exifdatetime.h"
#include "graphics/portraitframe.h"

#include "base/exception.h"
#include "cameraheic.h"
#include "camerajpeg.h"
#include "samples.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed time that the generated Exif blocks carry and the readers are expected to return; it has
// whole seconds, because the Exif time text has no finer resolution.
const QDateTime someTime(QDate(2026, 3, 9), QTime(8, 41, 7));

} // namespace

// Each test builds its picture in memory and, where a file path is needed, writes it into a
// QTemporaryDir that is removed at the end of the slot. Each _data slot supplies the rows for the
// slot of the same name without the suffix.
class TstCameraPicture : public QObject {
    Q_OBJECT
private slots:
    void timeOfTaking_data();
    void timeOfTaking();
    void phoneTimeOfTaking_data();
    void phoneTimeOfTaking();
    void readUpright_data();
    void readUpright();
    void unreadable_data();
    void unreadable();
    void defaultFrame_data();
    void defaultFrame();
    void fittedFrame_data();
    void fittedFrame();
    void cutAndScaled_data();
    void cutAndScaled();
    void turned();
    void phonePicture();
    void baselineJpeg();
};

// Each row pairs the start of a file with the time ExifDateTime::taken should find. Every damaged
// or absent case expects a null QDateTime, not an exception.
void TstCameraPicture::timeOfTaking_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QDateTime>("expected");

    const QImage scene = CameraJpeg::markedScene(40, 30, Qt::white, Qt::red);
    const QByteArray little = CameraJpeg::encode(scene, CameraJpeg::upright, someTime);
    QTest::newRow("little-endian Exif") << little << someTime;
    QTest::newRow("big-endian Exif") << CameraJpeg::encode(scene, CameraJpeg::turnedRight, someTime, true) << someTime;
    QTest::newRow("Exif without the time")
        << CameraJpeg::encode(scene, CameraJpeg::upright, QDateTime()) << QDateTime();
    QTest::newRow("no Exif") << Samples::encode(scene, "JPG") << QDateTime();
    QTest::newRow("a PNG") << Samples::encode(scene, "PNG") << QDateTime();
    // Only the first 40 bytes are kept, so the data ends inside the Exif segment and the reader
    // must stop at the buffer's end.
    QTest::newRow("cut inside the Exif segment") << little.left(40) << QDateTime();
    QByteArray farOffset = little;
    // The text offset of the DateTimeOriginal entry pointed past the segment's end.
    const int entry = farOffset.indexOf(QByteArray("\x03\x90\x02\x00", 4));
    // The entry is found by its tag and type bytes in little-endian order, so only the
    // little-endian sample can be damaged this way.
    QVERIFY(entry > 0);
    // Bytes 8 and 9 of a 12-byte IFD entry are the low half of its little-endian value offset.
    // Setting them to 0xFFF0 points past any JPEG segment, whose length field can hold at most
    // 65535.
    farOffset[entry + 8] = '\xF0';
    farOffset[entry + 9] = '\xFF';
    QTest::newRow("offset out of the segment") << farOffset << QDateTime();
    QByteArray notADate = little;
    // Month 13 and day 40 keep the layout of the time text but form no valid date, so parsing must
    // reject it.
    notADate.replace(QByteArray("2026:03:09"), QByteArray("2026:13:40"));
    QTest::newRow("not a date") << notADate << QDateTime();
}

void TstCameraPicture::timeOfTaking()
{
    QFETCH(QByteArray, head);
    QFETCH(QDateTime, expected);
    // The bytes are handed over directly; no file is involved.
    QCOMPARE(ExifDateTime::taken(head), expected);
}

void TstCameraPicture::phoneTimeOfTaking_data()
{
    QTest::addColumn<QByteArray>("exif"); // the Exif block handed to libheif; empty: none
    QTest::addColumn<bool>("farOffset");  // the block's offset to its TIFF header damaged
    QTest::addColumn<QDateTime>("expected");

    // The header ends in two zero bytes, so its length is given explicitly. A QByteArray built
    // from the bare literal would stop at the first zero.
    const QByteArray header("Exif\0\0", 6);
    const QByteArray tiff = CameraJpeg::exifTiff(CameraJpeg::upright, someTime);
    QTest::newRow("Exif header, then the TIFF") << header + tiff << false << someTime;
    // The reader must accept the block both with and without the "Exif\0\0" header in front of the
    // TIFF data.
    QTest::newRow("the TIFF at once, big-endian")
        << CameraJpeg::exifTiff(CameraJpeg::turnedRight, someTime, true) << false << someTime;
    QTest::newRow("Exif without the time")
        << header + CameraJpeg::exifTiff(CameraJpeg::upright, QDateTime()) << false << QDateTime();
    QTest::newRow("no Exif block") << QByteArray() << false << QDateTime();
    // These are the same bytes as the first row; phoneTimeOfTaking damages them only after the
    // file has been written.
    QTest::newRow("offset past the block") << header + tiff << true << QDateTime();
}

// The time in a HEIC file's Exif block, read by the reader of JPEG's Exif, past the
// offset that the block starts with.
void TstCameraPicture::phoneTimeOfTaking()
{
    QFETCH(QByteArray, exif);
    QFETCH(bool, farOffset);
    QFETCH(QDateTime, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
    const QImage scene = CameraJpeg::markedScene(64, 48, Qt::white, Qt::red);
    // The row is skipped rather than failed, so machines whose libheif cannot encode HEVC still
    // pass.
    if (!CameraHeic::write(path, scene, exif))
        QSKIP("libheif has no HEVC encoder here to make the phone picture");
    if (farOffset) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // A HEIF Exif item starts with a four-byte big-endian offset to the TIFF header. With the
        // six-byte "Exif\0\0" header that offset is 6, which lets this pattern find the start of
        // the block.
        const qsizetype block = bytes.indexOf(QByteArray("\0\0\0\x06"
                                                         "Exif\0\0",
                                                         10));
        QVERIFY(block > 0);
        // The offset becomes 0xFFF0, far past the block. The length is unchanged, so writing over
        // the file from position 0 replaces every byte of it.
        bytes.replace(block, 4, QByteArray("\0\0\xFF\xF0", 4));
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QCOMPARE(ExifDateTime::takenFromFile(path), expected);
}

void TstCameraPicture::readUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("suffix");

    // The suffix is spelled JPG, jpg and jpeg across the rows, so readability must not depend on
    // the suffix's case or spelling.
    QTest::newRow("JPEG, camera upright") << CameraJpeg::upright << QByteArray("JPG") << "JPG";
    QTest::newRow("JPEG, camera turned right") << CameraJpeg::turnedRight << QByteArray("JPG") << "jpg";
    QTest::newRow("JPEG, camera turned left") << CameraJpeg::turnedLeft << QByteArray("JPG") << "jpeg";
    // Only the JPEG rows carry Exif, so the PNG and BMP rows are always stored upright.
    QTest::newRow("PNG") << CameraJpeg::upright << QByteArray("PNG") << "png";
    QTest::newRow("BMP") << CameraJpeg::upright << QByteArray("BMP") << "BMP";
}

void TstCameraPicture::readUpright()
{
    QFETCH(int, orientation);
    QFETCH(QByteArray, format);
    QFETCH(QString, suffix);

    const QImage scene = CameraJpeg::markedScene(300, 400, Qt::white, Qt::red);
    // The scene has its red mark at the top. sensorImage turns it the way the sensor recorded it,
    // so only honouring the orientation can bring the mark back to the top.
    const QImage sensor = CameraJpeg::sensorImage(scene, orientation);
    const QByteArray bytes = format == "JPG" ? CameraJpeg::encode(sensor, orientation, someTime)
                                             : Samples::encode(sensor, format.constData());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_0001.") + suffix);
    QVERIFY(Samples::writeFile(path, bytes));
    QVERIFY(CameraPicture::isReadable(path));

    const QImage upright = CameraPicture::readUpright(path);
    // Getting 300 x 400 back shows the turn was undone, because a sensor image from a turned
    // camera is 400 x 300.
    QCOMPARE(upright.size(), QSize(300, 400));
    QVERIFY(Samples::near(upright.pixel(150, 10), Qt::red));
    QVERIFY(Samples::near(upright.pixel(150, 390), Qt::white));
    // Red at the top centre with white at the bottom and at the middle of the left edge rules out
    // any leftover quarter or half turn.
    QVERIFY(Samples::near(upright.pixel(10, 200), Qt::white));
}

void TstCameraPicture::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("not a picture") << QByteArray("no picture here") << "IMG_0002.JPG";
    QTest::newRow("empty") << QByteArray() << "IMG_0003.png";
    // The header alone claims 60000 x 60000 pixels, and the test expects readUpright to refuse the
    // file.
    QTest::newRow("header claims a giant") << Samples::jpegClaiming(60000, 60000) << "IMG_0004.jpg";
}

void TstCameraPicture::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(Samples::writeFile(path, bytes));
    // readUpright must throw EInvalidGraphic. If it returns anything, the test reaches QFAIL.
    try {
        CameraPicture::readUpright(path);
        QFAIL("no failure");
    } catch (const EInvalidGraphic &failure) {
        // Only the fixed prefix, the bare file name and the ": " before the reason are checked.
        // The wording of the reason is free.
        QVERIFY2(failure.message().startsWith(QStringLiteral("Cannot read the picture ") + fileName + ": "),
                 qPrintable(failure.message()));
    }
}

void TstCameraPicture::defaultFrame_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("frame");

    // The aspect is width over height, about 0.852, which the 1984 x 2328 row implies.
    const double a = PortraitFrame::identityPhotoAspect;
    QTest::newRow("landscape: full height, centred")
        << QSizeF(4000, 3000) << QRectF((4000 - 3000 * a) / 2, 0, 3000 * a, 3000);
    // For 300 x 600 the frame is 300 wide and about 352 tall, and it stays at the top rather than
    // being centred.
    QTest::newRow("tall portrait: full width, top kept") << QSizeF(300, 600) << QRectF(0, 0, 300, 300 / a);
    QTest::newRow("exactly the shape") << QSizeF(1984, 2328) << QRectF(0, 0, 1984, 2328);
    // An empty size must give an empty rectangle rather than dividing by zero.
    QTest::newRow("no picture") << QSizeF() << QRectF();
}

void TstCameraPicture::defaultFrame()
{
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, frame);
    const QRectF actual = PortraitFrame::defaultFrame(picture);
    // Each edge is compared with an absolute tolerance, since the expected values come from
    // floating arithmetic. On failure the message shows the actual rectangle.
    QVERIFY2(qAbs(actual.left() - frame.left()) < 1e-6 && qAbs(actual.top() - frame.top()) < 1e-6 &&
                 qAbs(actual.width() - frame.width()) < 1e-6 && qAbs(actual.height() - frame.height()) < 1e-6,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(actual.left())
                            .arg(actual.top())
                            .arg(actual.width())
                            .arg(actual.height())));
}

void TstCameraPicture::fittedFrame_data()
{
    QTest::addColumn<QRectF>("given");
    QTest::addColumn<QRectF>("expected");

    // Every row is fitted to a picture of 1000 x 800.
    const double a = PortraitFrame::identityPhotoAspect;
    // On a picture 1000 x 800.
    QTest::newRow("inside, of the shape") << QRectF(100, 50, 200 * a, 200) << QRectF(100, 50, 200 * a, 200);
    QTest::newRow("off the right and bottom edges")
        << QRectF(900, 700, 200 * a, 200) << QRectF(1000 - 200 * a, 600, 200 * a, 200);
    QTest::newRow("off the left and top edges") << QRectF(-50, -80, 200 * a, 200) << QRectF(0, 0, 200 * a, 200);
    QTest::newRow("larger than the picture")
        << QRectF(-1000, -1100, 3000, 3000) << QRectF((1000 - 800 * a) / 2, 0, 800 * a, 800);
    QTest::newRow("not of the shape: width kept")
        << QRectF(100, 300, 300, 100) << QRectF(100, 350 - 150 / a, 300, 300 / a);
    QTest::newRow("empty: the default") << QRectF() << QRectF((1000 - 800 * a) / 2, 0, 800 * a, 800);
}

void TstCameraPicture::fittedFrame()
{
    QFETCH(QRectF, given);
    QFETCH(QRectF, expected);
    const QRectF actual = PortraitFrame::fitted(given, QSizeF(1000, 800));
    QVERIFY2(qAbs(actual.left() - expected.left()) < 1e-6 && qAbs(actual.top() - expected.top()) < 1e-6 &&
                 qAbs(actual.width() - expected.width()) < 1e-6 && qAbs(actual.height() - expected.height()) < 1e-6,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(actual.left())
                            .arg(actual.top())
                            .arg(actual.width())
                            .arg(actual.height())));
}

void TstCameraPicture::cutAndScaled_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("photo");

    // The default frame of 4000 x 3000 is about 2557 x 3000. Scaled to 600 across, it becomes 600
    // by 600 / 0.852 ≈ 704.
    QTest::newRow("camera picture: scaled to 600 across") << QSize(4000, 3000) << QSize(600, 704);
    // The default frame of 200 x 300 is 200 x 234.7. Since it is narrower than 600, it is only
    // rounded to 200 x 235, never enlarged.
    QTest::newRow("small picture: not enlarged") << QSize(200, 300) << QSize(200, 235);
}

void TstCameraPicture::cutAndScaled()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, photo);

    // Blue outside the centred frame, green inside it, a red band at the top.
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QRectF frame = PortraitFrame::defaultFrame(QSizeF(picture));
    {
        QPainter painter(&image);
        // The green is inset by one pixel on each side, so the partly covered edge pixels of the
        // fractional frame stay blue. Blue in the result would mean the cut reached outside the
        // frame.
        painter.fillRect(frame.adjusted(1, 0, -1, 0), Qt::green);
        // The red band, a twentieth of the height, shows that the cut starts at the top of the
        // picture.
        painter.fillRect(0, 0, picture.width(), picture.height() / 20, Qt::red);
    }
    // An empty frame is passed, and the checks expect the content of the default frame.
    const QImage result = CameraPicture::cut(image, QRectF());
    QCOMPARE(result.size(), photo);
    QVERIFY(Samples::near(result.pixel(photo.width() / 2, 1), Qt::red));
    QVERIFY(Samples::near(result.pixel(photo.width() / 2, photo.height() - 2), Qt::green));
    QVERIFY(Samples::near(result.pixel(3, photo.height() / 2), Qt::green));
    QVERIFY(Samples::near(result.pixel(photo.width() - 4, photo.height() / 2), Qt::green));
}

void TstCameraPicture::turned()
{
    const QImage scene = CameraJpeg::markedScene(30, 40, Qt::white, Qt::red);
    // A count of 1 turns the picture a quarter to the right: 30 x 40 becomes 40 x 30, and a count
    // of −1 turns it to the left.
    const QImage right = CameraPicture::turned(scene, 1);
    QCOMPARE(right.size(), QSize(40, 30));
    QVERIFY(Samples::near(right.pixel(38, 15), Qt::red)); // the top went to the right
    const QImage left = CameraPicture::turned(scene, -1);
    QVERIFY(Samples::near(left.pixel(1, 15), Qt::red));
    // Four quarter turns must give back the same pixels, which QImage's == compares.
    QCOMPARE(CameraPicture::turned(scene, 4), scene);
}

void TstCameraPicture::phonePicture()
{
    const QImage scene = CameraJpeg::markedScene(300, 400, Qt::white, Qt::red);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
    // No Exif block is passed, yet readUpright is expected to return the scene upright from the
    // turned sensor image.
    if (!CameraHeic::write(path, CameraJpeg::sensorImage(scene, CameraJpeg::turnedRight)))
        QSKIP("libheif has no HEVC encoder here to make the phone picture");
    QVERIFY(CameraPicture::isReadable(path));
    QSize full;
    // The 200 limits the result to 150 x 200 here, while 'full' receives the unscaled upright
    // size.
    const QImage upright = CameraPicture::readUpright(path, 200, &full);
    QCOMPARE(full, QSize(300, 400));
    QCOMPARE(upright.size(), QSize(150, 200));
    // The tolerance is wider because HEVC coding and scaling both soften the colours.
    QVERIFY(Samples::near(upright.pixel(75, 5), Qt::red, 40));
    QVERIFY(Samples::near(upright.pixel(75, 190), Qt::white, 40));
}

void TstCameraPicture::baselineJpeg()
{
    const QImage photo = CameraJpeg::markedScene(600, 704, Qt::white, Qt::red);
    const QByteArray jpeg = CameraPicture::toJpeg(photo);
    QVERIFY(Samples::isBaselineJpeg(jpeg));
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    const QImage back = reader.read();
    QCOMPARE(back.size(), QSize(600, 704));
    QVERIFY(Samples::near(back.pixel(300, 30), Qt::red, 8));
    // About quality 90: far smaller than a lossless picture, far larger than a rough one.
    QVERIFY(jpeg.size() > Samples::encode(photo, "JPG", 50).size());
    QVERIFY(jpeg.size() < Samples::encode(photo, "JPG", 99).size());
}

// CatchingTest wraps the test object, and no GUI application is created for these tests.
QTEST_GUILESS_MAIN(CatchingTest<TstCameraPicture>)
#include "tst_camerapicture.moc"
