/*
 * Tests a picture box that loads files, either stretched over the whole box or at natural size in
 * the top-left corner. The box reports decode failures through the exception guard, but only after
 * painting. It keeps the last good picture when a load throws, and it paces repaints when pictures
 * arrive faster than a frame. One reporter, installed once for the whole case, collects messages
 * into m_reports, and cleanup empties that list after every test.
 */
#include "catchingtest.h"
#include "controls/timage.h"
#include "paintcounter.h"

#include "base/exceptionguard.h"
#include "samples.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>

#include <jerror.h>

class TstTImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void paintsStretched_data();
    void paintsStretched();
    void naturalSizeWithoutStretch();
    void decodeFailureReportedOncePerLoad();
    void failedLoadKeepsPictureShown();
    void clearShowsNothing();
    void picturesFasterThanAFrameAreNotPainted();
    void pictureAfterAQuietFrameIsPaintedAtOnce();
    void accessibleAsGraphic();

private:
    // Renders the box into an image. This works whether or not the box is shown.
    QImage grab(TImage &box) { return box.grab().toImage(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Holds the sample files written by each test.
    QTemporaryDir m_dir;
    QStringList m_reports;
};

void TstTImage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ExceptionGuard::setReporter([this](const Exception &e) { m_reports << e.message(); });
}

void TstTImage::cleanup()
{
    m_reports.clear();
}

void TstTImage::paintsStretched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // The checks below expect the red half on the left and the blue half on the right. The 1600 x
    // 1200 row also covers a large JPEG.
    const QImage source = Samples::halves(40, 20, Qt::red, Qt::blue);
    QTest::newRow("jpeg") << "p.jpg" << Samples::encode(source, "jpg");
    QTest::newRow("large jpeg decoded small")
        << "big.jpg" << Samples::encode(Samples::halves(1600, 1200, Qt::red, Qt::blue), "jpg");
    QTest::newRow("bitmap") << "p.bmp" << Samples::encode(source, "bmp");
    QTest::newRow("icon") << "p.ico" << Samples::encode(Samples::halves(32, 16, Qt::red, Qt::blue), "ico");
}

void TstTImage::paintsStretched()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QVERIFY(Samples::writeFile(path(name), content));
    TImage box;
    box.resize(105, 105);
    box.setStretch(true);
    box.setPictureFromFile(path(name));
    const QImage shot = grab(box);
    QCOMPARE(shot.size(), QSize(105, 105));
    // The 2:1 picture fills the square box: proportions are not kept.
    QVERIFY(Samples::near(shot.pixel(3, 2), Qt::red));
    QVERIFY(Samples::near(shot.pixel(40, 102), Qt::red));
    QVERIFY(Samples::near(shot.pixel(65, 2), Qt::blue));
    QVERIFY(Samples::near(shot.pixel(101, 102), Qt::blue));
    QVERIFY(m_reports.isEmpty());
}

void TstTImage::naturalSizeWithoutStretch()
{
    QVERIFY(Samples::writeFile(path(QStringLiteral("n.bmp")),
                               Samples::encode(Samples::halves(40, 20, Qt::red, Qt::blue), "bmp")));
    TImage box;
    box.resize(105, 105);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::white);
    box.setPalette(palette);
    box.setAutoFillBackground(true);
    box.setPictureFromFile(path(QStringLiteral("n.bmp")));
    const QImage shot = grab(box);
    // Without stretch the 40 x 20 picture sits at the top-left at its own size. (45,5) is past its
    // width and (5,25) is past its height, so both show the white window. The tolerance is 0
    // because the bitmap is lossless.
    QVERIFY(Samples::near(shot.pixel(5, 5), Qt::red, 0));
    QVERIFY(Samples::near(shot.pixel(35, 15), Qt::blue, 0));
    QVERIFY(Samples::near(shot.pixel(45, 5), Qt::white, 0));
    QVERIFY(Samples::near(shot.pixel(5, 25), Qt::white, 0));
}

void TstTImage::decodeFailureReportedOncePerLoad()
{
    // An empty file named as a JPEG cannot be decoded.
    QVERIFY(Samples::writeFile(path(QStringLiteral("empty.jpg")), QByteArray()));
    TImage box;
    box.resize(105, 105);
    box.setStretch(true);
    box.setPictureFromFile(path(QStringLiteral("empty.jpg")));
    grab(box);
    // Painting does not report the error itself. Neither grab adds a message until the event loop
    // runs.
    QVERIFY(m_reports.isEmpty()); // never from inside the painting
    grab(box);
    QCoreApplication::processEvents();
    // After two paints there is still only one message. It carries libjpeg's JERR_INPUT_EMPTY
    // code.
    QCOMPARE(m_reports, QStringList{QStringLiteral("JPEG error #%1").arg(JERR_INPUT_EMPTY)});
    // A new load of the same file reports the failure again, making two messages.
    box.setPictureFromFile(path(QStringLiteral("empty.jpg")));
    grab(box);
    QCoreApplication::processEvents();
    QCOMPARE(m_reports.size(), 2);
}

void TstTImage::failedLoadKeepsPictureShown()
{
    QVERIFY(Samples::writeFile(path(QStringLiteral("k.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::red, Qt::red), "bmp")));
    TImage box;
    box.resize(50, 50);
    box.setStretch(true);
    box.setPictureFromFile(path(QStringLiteral("k.bmp")));
    // The file x.jpg.png is never written, and loading it throws EInvalidGraphic. The red picture
    // and its path as the description stay as they were.
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, box.setPictureFromFile(path(QStringLiteral("x.jpg.png"))));
    QVERIFY(Samples::near(grab(box).pixel(25, 25), Qt::red, 0));
    QCOMPARE(box.accessibleDescription(), path(QStringLiteral("k.bmp")));
}

void TstTImage::clearShowsNothing()
{
    QVERIFY(Samples::writeFile(path(QStringLiteral("c.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::red, Qt::red), "bmp")));
    TImage box;
    box.resize(50, 50);
    box.setStretch(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, Qt::white);
    box.setPalette(palette);
    box.setAutoFillBackground(true);
    box.setPictureFromFile(path(QStringLiteral("c.bmp")));
    box.clear();
    // After clear the picture is empty, and the white background shows through where the red
    // picture was.
    QVERIFY(box.picture().isEmpty());
    QVERIFY(Samples::near(grab(box).pixel(25, 25), Qt::white, 0));
}

void TstTImage::picturesFasterThanAFrameAreNotPainted()
{
    QVERIFY(Samples::writeFile(path(QStringLiteral("r.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::red, Qt::red), "bmp")));
    QVERIFY(Samples::writeFile(path(QStringLiteral("b.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::blue, Qt::blue), "bmp")));
    TImage box;
    box.resize(50, 50);
    box.setStretch(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    PaintCounter counter(&box);

    // A walk through a table: a new picture, then the event loop, many times a frame.
    constexpr int changes = 40;
    for (int i = 0; i < changes; ++i) {
        box.setPictureFromFile(path(i % 2 ? QStringLiteral("b.bmp") : QStringLiteral("r.bmp")));
        QCoreApplication::processEvents();
    }
    QVERIFY2(counter.paints < changes / 4, qPrintable(QString::number(counter.paints)));
    // The last one, held, is painted.
    QTRY_VERIFY(counter.paints > 0);
    QVERIFY(Samples::near(grab(box).pixel(25, 25), Qt::blue, 0));
}

void TstTImage::pictureAfterAQuietFrameIsPaintedAtOnce()
{
    QVERIFY(Samples::writeFile(path(QStringLiteral("r.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::red, Qt::red), "bmp")));
    QVERIFY(Samples::writeFile(path(QStringLiteral("b.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::blue, Qt::blue), "bmp")));
    TImage box;
    box.resize(50, 50);
    box.setStretch(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Flushes the paints left over from showing the box, so the counter starts from a quiet state.
    QCoreApplication::processEvents();
    PaintCounter counter(&box);

    // A keystroke's one picture: painted with the events already waiting, no timer.
    box.setPictureFromFile(path(QStringLiteral("r.bmp")));
    // sendPostedEvents delivers only events already waiting, without running timers. The first
    // picture must therefore be painted with no timer involved.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(counter.paints, 1);
    // One right after it is held for its frame, then painted.
    box.setPictureFromFile(path(QStringLiteral("b.bmp")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(counter.paints, 1);
    QTRY_COMPARE(counter.paints, 2);
    QVERIFY(Samples::near(grab(box).pixel(25, 25), Qt::blue, 0));
}

void TstTImage::accessibleAsGraphic()
{
    QVERIFY(Samples::writeFile(path(QStringLiteral("a.bmp")),
                               Samples::encode(Samples::halves(10, 10, Qt::red, Qt::red), "bmp")));
    TImage box;
    // The accessible description reads "no picture" when the box is empty and the file path after
    // a load. clear brings it back to the empty text, which setEmptyDescription replaces.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Graphic);
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("no picture"));
    box.setPictureFromFile(path(QStringLiteral("a.bmp")));
    QCOMPARE(accessible->text(QAccessible::Description), path(QStringLiteral("a.bmp")));
    box.clear();
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("no picture"));
    box.setEmptyDescription(QStringLiteral("sin foto"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("sin foto"));
}

QTEST_MAIN(CatchingTest<TstTImage>)
#include "tst_timage.moc"
