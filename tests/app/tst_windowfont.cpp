// The main window's font at a screen scale: the bitmap window font where one of its
// strikes fits, a scalable sans of the same height where none does. CTest runs it at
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
        // The same height as the bitmap font would have: 13 pixels at 96 dpi, scaled.
        const double textPixels = QFontMetricsF(program.main()->BtnImprimir->font()).height()
                                  * screen->devicePixelRatio();
        const double wanted = 13.0 * screen->logicalDotsPerInchY() / 96.0 * screen->devicePixelRatio();
        QVERIFY2(std::abs(textPixels - wanted) <= wanted * 0.15,
                 qPrintable(QStringLiteral("%1 pixels high, not about %2").arg(textPixels).arg(wanted)));
    }
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TstWindowFont test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfont.moc"
