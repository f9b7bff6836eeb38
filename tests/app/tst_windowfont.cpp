// The main window's font at a screen scale: the bitmap window font where one of its
// strikes is drawn as it is (an unscaled screen at 96, 120 or 144 dpi), a scalable sans
// of the same height where none is (Qt scales the screen, or the dpi needs another size). CTest runs it at
// several scales and names the family it expects in TOLVEX_EXPECT_WINDOW_FONT.
#include "runningprogram.h"

#include "main.h"
#include "tapplication.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>
#include <QTest>

class TstWindowFont : public QObject {
    Q_OBJECT
private slots:
    void fontForTheScale();
};

void TstWindowFont::fontForTheScale()
{
    const QString expected = qEnvironmentVariable("TOLVEX_EXPECT_WINDOW_FONT");
    QVERIFY(!expected.isEmpty());
    RunningProgram program({{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QString()}});
    const QScreen *screen = QGuiApplication::primaryScreen();
    qInfo("%.0f dpi, device pixel ratio %.2f", screen->logicalDotsPerInchY(), screen->devicePixelRatio());

    const QFontInfo used(program.main()->BtnImprimir->font());
    QCOMPARE(used.family(), expected);
    QCOMPARE(program.main()->font().family(), QStringLiteral("MS Sans Serif")); // the form data is unchanged
    QCOMPARE(program.main()->font().pointSize(), 8);
    if (expected != QLatin1String("MS Sans Serif")) {
        QVERIFY(QFontDatabase::isSmoothlyScalable(used.family(), used.styleName()));
        // The same text height as the bitmap font: Tahoma 8 pt fills the 13-pixel text cell
        // of the bitmap font at 96 dpi, with capitals a little lower than its 9 pixels.
        const double capitals = QFontMetricsF(program.main()->BtnImprimir->font()).capHeight();
        const double bitmapCapitals = 9.0 * screen->logicalDotsPerInchY() / 96.0;
        QVERIFY2(
            capitals >= bitmapCapitals * 0.8 && capitals <= bitmapCapitals * 1.05,
            qPrintable(
                QStringLiteral("capitals %1 pixels high, the bitmap font's %2").arg(capitals).arg(bitmapCapitals)));
    }
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TstWindowFont test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfont.moc"
