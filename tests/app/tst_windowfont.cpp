// The main window's font at a screen scale: the bitmap window font where one of its
// strikes is drawn as it is (an unscaled screen at 96, 120 or 144 dpi), a scalable sans
// of the same height where none is (Qt scales the screen, or the dpi needs another size). CTest runs it at
// several scales and names the family it expects in TOLVEX_EXPECT_WINDOW_FONT.
#include "catchingtest.h"
#include "runningprogram.h"

#include "main.h"
#include "tapplication.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class TstWindowFont : public QObject {
    Q_OBJECT
private slots:
    void fontForTheScale();
    void textsFitTheirControls();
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

// No text of the window loses a letter at this scale: a label is as wide as its text, a
// check box as its box and caption, a button's caption fits inside its margins.
void TstWindowFont::textsFitTheirControls()
{
    RunningProgram program({{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QString()}});
    QWidget *window = program.main();
    QStringList cut;
    const auto check = [&cut](const QWidget *control, const QString &text, int needed) {
        if (needed > control->width())
            cut << QStringLiteral("%1 \"%2\": %3 pixels wide, its text %4")
                       .arg(control->objectName(), text)
                       .arg(control->width())
                       .arg(needed);
    };
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && label->isVisibleTo(window))
            check(label, label->text(), label->fontMetrics().horizontalAdvance(label->text()));
    }
    for (const QCheckBox *box : window->findChildren<QCheckBox *>()) {
        const QStyle *style = box->style();
        const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                           box->fontMetrics().horizontalAdvance(box->text());
        check(box, box->text(), needed);
    }
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        check(button, text, button->fontMetrics().horizontalAdvance(text) + margin);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    CatchingTest<TstWindowFont> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfont.moc"
