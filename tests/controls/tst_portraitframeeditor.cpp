// The portrait frame over a picture, moved with the mouse and the arrow keys and zoomed
// with the wheel and + and -, always of its shape and on the picture.
#include "catchingtest.h"
#include "controls/portraitframeeditor.h"
#include "graphics/portraitframe.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// A picture of 2000 x 1000 pixels shown from a copy of 400 x 200 in a box 408 x 308:
// the box shows it at a fifth of its size.
constexpr double shownScale = 0.2;

// True when the left, top, width and height of both rectangles each differ by less than half a
// picture pixel. This absorbs the rounding that comes from mapping box pixels to picture pixels at
// a scale of 0.2.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return qAbs(a.left() - b.left()) < 0.5 && qAbs(a.top() - b.top()) < 0.5 && qAbs(a.width() - b.width()) < 0.5 &&
           qAbs(a.height() - b.height()) < 0.5;
}

// Gives "left,top widthxheight" so that a failing row prints the frame it got next to the frame it
// expected.
QString text(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

} // namespace

class TstPortraitFrameEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void input_data();
    void input();

private:
    // init builds a fresh editor for every data row and cleanup destroys it, so each row starts
    // from the frame the editor chooses on opening.
    std::unique_ptr<PortraitFrameEditor> m_editor;
};

void TstPortraitFrameEditor::init()
{
    m_editor = std::make_unique<PortraitFrameEditor>();
    m_editor->resize(408, 308);
    QImage shown(400, 200, QImage::Format_RGB32);
    shown.fill(Qt::gray);
    // The shown copy is 400 x 200 and the picture is 2000 x 1000, which is where shownScale comes
    // from. The frame passed in is empty, and the "as opened" row expects the full-height centred
    // frame for that case.
    m_editor->setPicture(shown, QSizeF(2000, 1000), QRectF());
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
}

void TstPortraitFrameEditor::cleanup()
{
    m_editor.reset();
}

void TstPortraitFrameEditor::input_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QRectF>("frame");

    const double a = PortraitFrame::identityPhotoAspect;
    const double w = 1000 * a; // the default frame: full height, centred
    // The default frame is 1000 high and 1000 * a wide, centred on the 2000-pixel width, so it
    // starts at (2000 - 1000 * a) / 2.
    const double left = (2000 - w) / 2;
    QTest::newRow("as opened") << "" << QRectF(left, 0, w, 1000);
    // A drag of 30 box pixels moves the frame 30 / 0.2 = 150 picture pixels.
    QTest::newRow("dragged 30 box pixels right") << "drag 30" << QRectF(left + 30 / shownScale, 0, w, 1000);
    // -400 box pixels is -2000 picture pixels, far past the left edge. The frame is expected to
    // stop at x = 0 with its size unchanged.
    QTest::newRow("dragged past the left edge") << "drag -400" << QRectF(0, 0, w, 1000);
    QTest::newRow("right arrow: a fiftieth of the width") << "key right" << QRectF(left + 40, 0, w, 1000);
    // One wheel step up divides both sides by 1.1 around the picture centre (1000, 500). The new
    // left is therefore 1000 - (w / 1.1) / 2.
    QTest::newRow("wheel up: smaller, same centre")
        << "wheel 1" << QRectF(1000 - w / 1.1 / 2, 500 - 1000 / 1.1 / 2, w / 1.1, 1000 / 1.1);
    // Plus shrinks the frame exactly as one wheel step does. The down arrow then moves it 40
    // picture pixels, the same step the right arrow takes.
    QTest::newRow("plus, then down arrow")
        << "key plus down" << QRectF(1000 - w / 1.1 / 2, 500 - 1000 / 1.1 / 2 + 40, w / 1.1, 1000 / 1.1);
    // The frame already fills the picture's height, so a step down leaves it as it is. The last
    // check also expects no frameChanged signal in this case.
    QTest::newRow("wheel down: never larger than the picture") << "wheel -1" << QRectF(left, 0, w, 1000);
}

void TstPortraitFrameEditor::input()
{
    QFETCH(QString, action);
    QFETCH(QRectF, frame);

    QSignalSpy changes(m_editor.get(), &PortraitFrameEditor::frameChanged);
    const QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The widget centre lies over the picture centre, which is inside the default frame, so the
    // press lands on the frame.
    const QPoint centre = m_editor->rect().center();
    if (words.value(0) == QLatin1String("drag")) {
        const int by = words.value(1).toInt();
        QTest::mousePress(m_editor.get(), Qt::LeftButton, Qt::NoModifier, centre);
        // The halfway move makes the drag arrive in two mouse-move events rather than one jump.
        QTest::mouseMove(m_editor.get(), centre + QPoint(by / 2, 0));
        QTest::mouseMove(m_editor.get(), centre + QPoint(by, 0));
        QTest::mouseRelease(m_editor.get(), Qt::LeftButton, Qt::NoModifier, centre + QPoint(by, 0));
    } else if (words.value(0) == QLatin1String("wheel")) {
        // The angle delta is the number of steps times QWheelEvent::DefaultDeltasPerStep. Up is
        // positive and down is negative. The event is delivered directly with sendEvent.
        QWheelEvent wheel(centre, m_editor->mapToGlobal(centre), QPoint(),
                          QPoint(0, words.value(1).toInt() * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_editor.get(), &wheel);
    } else if (words.value(0) == QLatin1String("key")) {
        for (const QString &key : words.mid(1)) {
            // Any key word other than "right" or "down" is sent as Key_Plus.
            QTest::keyClick(m_editor.get(), key == QLatin1String("right")  ? Qt::Key_Right
                                            : key == QLatin1String("down") ? Qt::Key_Down
                                                                           : Qt::Key_Plus);
        }
    }
    QVERIFY2(sameRect(m_editor->frame(), frame), qPrintable(text(m_editor->frame()) + " instead of " + text(frame)));
    // When the frame changed, the last frameChanged signal must carry the frame the editor now
    // reports.
    if (!changes.isEmpty())
        QVERIFY(sameRect(changes.constLast().first().toRectF(), m_editor->frame()));
    // A signal is expected exactly when the frame moved. The "as opened" row and the wheel-down
    // row leave it where it was.
    QCOMPARE(changes.isEmpty(), action.isEmpty() || action == QLatin1String("wheel -1"));
}

QTEST_MAIN(CatchingTest<TstPortraitFrameEditor>)
#include "tst_portraitframeeditor.moc"
