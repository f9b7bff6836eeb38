/*
 * Builds Windows metafiles and enhanced metafiles in memory, loads them into TPicture from files
 * in one temporary directory, draws them onto white canvases and checks pixel colours. put16 and
 * put32 append little-endian words, wmfRecord and emfRecord wrap parameters into records, and
 * wmfWith and emfWith splice those records in front of the sample's end-of-file record. The
 * sample's own red left half therefore precedes every added record. The tests check playback, the
 * natural size taken from the header, that damaged records neither crash nor stop the rectangle
 * from being drawn, and that text and embedded bitmaps appear.
 */
#include "catchingtest.h"
#include "graphics/tpicture.h"

#include "base/exception.h"
#include "samples.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

void put16(QByteArray &bytes, int value)
{
    // The value is cut to 16 bits and stored little-endian, the byte order of both formats.
    const quint16 v = qToLittleEndian(quint16(value));
    bytes.append(reinterpret_cast<const char *>(&v), 2);
}

void put32(QByteArray &bytes, qint64 value)
{
    const quint32 v = qToLittleEndian(quint32(value));
    bytes.append(reinterpret_cast<const char *>(&v), 4);
}

// The sample WMF with 'extra' records put in before its end-of-file record.
QByteArray wmfWith(const QByteArray &extra)
{
    QByteArray bytes = Samples::wmfLeftHalf(1440, 1440, Qt::red);
    // A WMF ends with a 6-byte end-of-file record, 3 words long, so the extra records go just
    // before it.
    bytes.insert(bytes.size() - 6, extra);
    return bytes;
}

// The sample EMF with 'extra' records put in before its end-of-file record.
QByteArray emfWith(const QByteArray &extra)
{
    QByteArray bytes = Samples::emfLeftHalf(10, Qt::red);
    // The EMF end-of-file record is 20 bytes long.
    bytes.insert(bytes.size() - 20, extra);
    return bytes;
}

QByteArray wmfRecord(int function, const QByteArray &params)
{
    QByteArray r;
    // A WMF record size counts 16-bit words, including the 3-word header. For example, 2 bytes of
    // parameters give a size of 4. Parameters of odd length would be miscounted.
    put32(r, 3 + params.size() / 2);
    put16(r, function);
    return r + params;
}

QByteArray emfRecord(int type, const QByteArray &params)
{
    QByteArray r;
    put32(r, type);
    // An EMF record size counts bytes, including the 8 bytes of type and size.
    put32(r, 8 + params.size());
    return r + params;
}

} // namespace

class TstMetafile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void playsBack_data();
    void playsBack();
    void naturalSize_data();
    void naturalSize();
    void hostileRecordsDoNoHarm_data();
    void hostileRecordsDoNoHarm();
    void textIsDrawn_data();
    void textIsDrawn();
    void embeddedBitmapIsDrawn();

private:
    void load(TPicture &picture, const QByteArray &bytes, const QString &name)
    {
        const QString file = m_dir.filePath(name);
        QVERIFY(Samples::writeFile(file, bytes));
        picture.loadFromFile(file);
    }
    // This directory holds every file written during the whole test case and is checked in
    // initTestCase.
    QTemporaryDir m_dir;
};

void TstMetafile::playsBack_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::newRow("wmf") << Samples::wmfLeftHalf(1000, 1440, Qt::red) << "a.wmf";
    QTest::newRow("emf") << Samples::emfLeftHalf(20, Qt::red) << "a.emf";
}

void TstMetafile::playsBack()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    const QString file = m_dir.filePath(name);
    QVERIFY(Samples::writeFile(file, content));
    TPicture picture;
    picture.loadFromFile(file);

    // Stretched onto a wide target placed away from the origin.
    QImage canvas(300, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The square picture is stretched to 200 x 100 starting at x 100, so its red left half covers
    // x 100 to 200.
    picture.draw(painter, QRectF(100, 0, 200, 100));
    painter.end();
    // A tolerance of 0 demands exact colours. x 50 lies outside the target, 105,5 and 195,95 sit
    // near the corners of the red area, and 205 lies just past it.
    QVERIFY(Samples::near(canvas.pixel(50, 50), Qt::white, 0));
    QVERIFY(Samples::near(canvas.pixel(105, 5), Qt::red, 0));
    QVERIFY(Samples::near(canvas.pixel(195, 95), Qt::red, 0));
    QVERIFY(Samples::near(canvas.pixel(205, 50), Qt::white, 0));

    const QImage image = picture.image(QSize(40, 40));
    QCOMPARE(image.size(), QSize(40, 40));
    QVERIFY(Samples::near(image.pixel(10, 20), Qt::red, 0));
    // The image starts transparent rather than white, so the unpainted right half keeps alpha 0.
    QCOMPARE(qAlpha(image.pixel(30, 20)), 0);
}

void TstMetafile::naturalSize_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    // 1440 units at 1440 per inch make one inch, and the expected 96 pixels imply 96 pixels per
    // inch.
    QTest::newRow("wmf one inch") << Samples::wmfLeftHalf(1440, 1440, Qt::red) << QSize(96, 96);
    QTest::newRow("wmf 576 units at 576 per inch") << Samples::wmfLeftHalf(576, 576, Qt::red) << QSize(96, 96);
    // 720 units at 1440 per inch make half an inch, which gives 48 pixels.
    QTest::newRow("wmf half inch") << Samples::wmfLeftHalf(720, 1440, Qt::red) << QSize(48, 48);
    // 254 mm are 10 inches, which gives 960 pixels at 96 per inch.
    QTest::newRow("emf 25.4 mm") << Samples::emfLeftHalf(254, Qt::red) << QSize(960, 960);
}

void TstMetafile::naturalSize()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    // An EMF header has the signature " EMF" at byte 40. Any other bytes there mark the sample as
    // a WMF, so it is given the matching suffix.
    const bool emf = content.mid(40, 4) == " EMF";
    TPicture picture;
    load(picture, content, emf ? "n.emf" : "n.wmf");
    QCOMPARE(picture.size(), size);
}

void TstMetafile::hostileRecordsDoNoHarm_data()
{
    QTest::addColumn<QByteArray>("content");
    // The flag is false only for the files cut short, where the test expects no red at all.
    QTest::addColumn<bool>("stillDrawsTheRectangle");

    QByteArray p;
    p.clear();
    put16(p, 0xFFFF);
    // The polygon record holds only its count and no points, so the player must bound the count by
    // the record's length.
    QTest::newRow("wmf polygon claiming 65535 points") << wmfWith(wmfRecord(0x0324, p)) << true;
    p.clear();
    put16(p, 3);
    put16(p, 60000);
    put16(p, 60000);
    put16(p, 60000);
    // Three polygons of 60000 points each are claimed, and no points follow.
    QTest::newRow("wmf polypolygon counts beyond the record") << wmfWith(wmfRecord(0x0538, p)) << true;
    p.clear();
    put16(p, 500);
    // A length of 500 is claimed, and no text bytes follow.
    QTest::newRow("wmf text longer than its record") << wmfWith(wmfRecord(0x0521, p)) << true;
    p.clear();
    put16(p, 0);
    put16(p, 0);
    put16(p, 9999);
    put16(p, 0x0006);
    // The parameters are y, x, a count of 9999 and options that call for a rectangle, and the
    // record ends there.
    QTest::newRow("wmf ext text without room for its rect") << wmfWith(wmfRecord(0x0A32, p)) << true;
    p.clear();
    put32(p, 0x00CC0020);
    put16(p, 0);
    // Only the raster operation and one word are given, with no bitmap.
    QTest::newRow("wmf stretch dib without a bitmap") << wmfWith(wmfRecord(0x0F43, p)) << true;
    p.clear();
    put16(p, 40);
    // It selects object 40 when no object has been made.
    QTest::newRow("wmf select object never made") << wmfWith(wmfRecord(0x012D, p)) << true;
    p.clear();
    put16(p, 100);
    QTest::newRow("wmf restore of a state never saved") << wmfWith(wmfRecord(0x0127, p)) << true;
    QByteArray saves;
    // 3000 SaveDC records, each only a 3-word header, pile up saved states before the end.
    for (int i = 0; i < 3000; ++i)
        saves += wmfRecord(0x001E, QByteArray());
    QTest::newRow("wmf thousands of saved states") << wmfWith(saves) << true;
    QByteArray cut = Samples::wmfLeftHalf(1440, 1440, Qt::red);
    // Dropping 12 bytes removes the end-of-file record and the last 6 bytes of the record before
    // it. No red is expected, so a record running off the end is not played in part.
    QTest::newRow("wmf cut inside a record") << cut.left(cut.size() - 12) << false;
    // Its size is zero words, so a reader that steps by the size field alone would never advance.
    QByteArray sizeZero = wmfWith(QByteArray("\0\0\0\0\x1b\x04", 6));
    QTest::newRow("wmf record of size zero") << sizeZero << true;
    QByteArray huge;
    // 0x7FFFFFFF words at 2 bytes each come to about 4 GB, far beyond the file.
    put32(huge, 0x7FFFFFFF);
    put16(huge, 0x041B);
    QTest::newRow("wmf record claiming 4 GB") << wmfWith(huge) << true;

    p.clear();
    put32(p, 0);
    put32(p, 0);
    put32(p, 0);
    put32(p, 0);
    // After the 16-byte bounds comes a count of 0x40000000 points at 8 bytes each, with no points
    // behind it.
    put32(p, 0x40000000);
    QTest::newRow("emf polygon claiming a billion points") << emfWith(emfRecord(3, p)) << true;
    p.clear();
    for (int i = 0; i < 4; ++i)
        put32(p, 0);
    put32(p, 2);
    put32(p, 4);
    // Two polygons with 4 points in total are declared, yet the first count alone claims
    // 0x7FFFFFFF.
    put32(p, 0x7FFFFFFF);
    put32(p, 2);
    QTest::newRow("emf polypolygon with a bad count") << emfWith(emfRecord(8, p)) << true;
    p.clear();
    for (int i = 0; i < 7; ++i)
        put32(p, 0);
    put32(p, 10);
    put32(p, 0x10000000);
    put32(p, 0);
    QTest::newRow("emf text outside its record") << emfWith(emfRecord(84, p)) << true;
    p.clear();
    for (int i = 0; i < 4; ++i)
        put32(p, 0);
    for (int i = 0; i < 6; ++i)
        put32(p, 10);
    put32(p, 0x7FFFFF00);
    put32(p, 40);
    put32(p, 0);
    put32(p, 0);
    put32(p, 0);
    put32(p, 0x00CC0020);
    put32(p, 10);
    put32(p, 10);
    // The offset of the bitmap header, 0x7FFFFF00, lies far past the end of the record.
    QTest::newRow("emf bitmap offsets outside the record") << emfWith(emfRecord(81, p)) << true;
    p.clear();
    put32(p, 0x0FFFFFFF);
    put32(p, 0);
    put32(p, 0);
    put32(p, 0);
    QTest::newRow("emf object index far out") << emfWith(emfRecord(39, p)) << true;
    QByteArray odd;
    put32(odd, 43);
    put32(odd, 13);
    // The size is 13 bytes, the 8-byte header plus 5 zero bytes, which leaves the following
    // end-of-file record off a four-byte boundary.
    QTest::newRow("emf record size not a multiple of four") << emfWith(odd + QByteArray(5, '\0')) << true;
    QByteArray emfCut = Samples::emfLeftHalf(10, Qt::red);
    // Only the first 128 bytes are kept, ending before the rectangle record, so no red is
    // expected.
    QTest::newRow("emf cut before the rectangle") << emfCut.left(108 + 20) << false;
    p.clear();
    for (int i = 0; i < 6; ++i)
        put32(p, 0x7F800000); // infinities
    QTest::newRow("emf world transform of infinities") << emfWith(emfRecord(35, p)) << true;
}

void TstMetafile::hostileRecordsDoNoHarm()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, stillDrawsTheRectangle);
    const bool emf = content.mid(40, 4) == " EMF";
    TPicture picture;
    load(picture, content, emf ? "h.emf" : "h.wmf");
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.draw(painter, QRectF(0, 0, 100, 100));
    painter.end();
    // A row passes only if drawing finishes and the exact red at 25,50 matches the expected flag.
    QCOMPARE(Samples::near(canvas.pixel(25, 50), Qt::red, 0), stillDrawsTheRectangle);
}

void TstMetafile::textIsDrawn_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray p;
    // Font in the next free slot (2), selected, transparent background, then TEXTOUT.
    QByteArray font;
    // The height is negative, followed by zero width, escapement and orientation and a weight of
    // 700. Eight flag bytes and a zero-terminated face name then give 34 bytes, an even count as
    // the word-based record size needs.
    put16(font, -400);
    put16(font, 0);
    put16(font, 0);
    put16(font, 0);
    put16(font, 700);
    font.append(QByteArray(8, '\0'));
    font.append("Liberation Sans");
    font.append('\0');
    p.clear();
    put16(p, 2);
    QByteArray text = "HIHI";
    QByteArray textOut;
    put16(textOut, text.size());
    textOut += text;
    // y is 1000 and x is 760 in a 1440-unit picture. On the 100-pixel canvas that puts the text at
    // about x 53 and y 69, inside the white right half.
    put16(textOut, 1000);
    put16(textOut, 760);
    QByteArray transparent;
    put16(transparent, 1);
    QTest::newRow("wmf text out") << wmfWith(wmfRecord(0x02FB, font) + wmfRecord(0x012D, p) +
                                             wmfRecord(0x0102, transparent) + wmfRecord(0x0521, textOut));

    QByteArray emfFont;
    put32(emfFont, 2);
    put32(emfFont, -25);
    put32(emfFont, 0);
    put32(emfFont, 0);
    put32(emfFont, 0);
    put32(emfFont, 700);
    emfFont.append(QByteArray(8, '\0'));
    emfFont.append(QByteArray(64, '\0'));
    const QString face = QStringLiteral("Liberation Sans");
    for (int i = 0; i < face.size(); ++i)
        qToLittleEndian(quint16(face.at(i).unicode()), emfFont.data() + 32 + 2 * i);
    // This pads the font to 320 bytes after the index: 4 + 320 = 324 bytes of parameters.
    emfFont.append(QByteArray(320 - 92, '\0')); // the rest of a LOGFONT_PANOSE
    QByteArray select;
    put32(select, 2);
    QByteArray ext;
    for (int i = 0; i < 4; ++i)
        put32(ext, 0); // bounds
    put32(ext, 1);
    put32(ext, 0);
    put32(ext, 0); // graphics mode, scales
    put32(ext, 60);
    put32(ext, 60); // reference (device units, 0.1 mm)
    put32(ext, 4);
    // The string offset counts from the start of the record: 8 header + 16 bounds + 12 + 8
    // reference + 12 + 16 clip + 4 dx = 76.
    put32(ext, 76);
    put32(ext, 0); // chars, string offset, options
    for (int i = 0; i < 4; ++i)
        put32(ext, 0); // clipping rectangle
    put32(ext, 0);     // dx offset
    // Each ASCII character is stored as one 16-bit unit, as the wide text record expects.
    for (char c : QByteArray("HIHI")) {
        put16(ext, c);
    }
    // These records are the font, its selection, a transparent background and then the text, in
    // the same order as the WMF row.
    QTest::newRow("emf ext text out w") << emfWith(emfRecord(82, emfFont) + emfRecord(37, select) +
                                                   emfRecord(18, QByteArray("\1\0\0\0", 4)) + emfRecord(84, ext));
}

void TstMetafile::textIsDrawn()
{
    QFETCH(QByteArray, content);
    const bool emf = content.mid(40, 4) == " EMF";
    TPicture picture;
    load(picture, content, emf ? "t.emf" : "t.wmf");
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.draw(painter, QRectF(0, 0, 100, 100));
    painter.end();
    // Black text lands on the white right half.
    int dark = 0;
    // The test counts pixels darker than grey 100 in the bottom-right quarter. More than 20 of
    // them show that text was drawn.
    for (int y = 50; y < 100; ++y)
        for (int x = 50; x < 100; ++x)
            dark += qGray(canvas.pixel(x, y)) < 100;
    QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
}

void TstMetafile::embeddedBitmapIsDrawn()
{
    // A 2 x 2 green bitmap stretched over the right half with STRETCHDIB.
    QImage green(2, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QByteArray bmp = Samples::encode(green, "bmp");
    // Dropping the 14-byte file header leaves the DIB, an info header followed by pixels, which
    // the STRETCHDIB record carries.
    const QByteArray dib = bmp.mid(14);
    QByteArray p;
    put32(p, 0x00CC0020);
    put16(p, 0);
    put16(p, 2);
    put16(p, 2);
    put16(p, 0);
    put16(p, 0); // source height, width, y, x
    put16(p, 1440);
    put16(p, 720);
    put16(p, 0);
    // The destination is 720 wide and 1440 tall from x 720, the right half of the 1440-unit
    // picture and x 50 to 100 on the canvas.
    put16(p, 720); // destination height, width, y, x
    p += dib;
    TPicture picture;
    load(picture, wmfWith(wmfRecord(0x0F43, p)), "dib.wmf");
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.draw(painter, QRectF(0, 0, 100, 100));
    painter.end();
    QVERIFY(Samples::near(canvas.pixel(25, 50), Qt::red, 0));
    // The left half must still be exactly red, while the stretched green gets a small tolerance.
    QVERIFY(Samples::near(canvas.pixel(75, 50), Qt::green, 8));
}

// QTEST_MAIN creates a GUI application, which drawing text with fonts requires.
QTEST_MAIN(CatchingTest<TstMetafile>)
#include "tst_metafile.moc"
