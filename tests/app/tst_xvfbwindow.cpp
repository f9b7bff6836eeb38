// On a real X server: the main window opens at its designed place, and every control is
// on the screen where the form data puts it (the screen's pixels there are the control's).
#include "catchingtest.h"
#include "runningprogram.h"

#include "main.h"
#include "tapplication.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// One running program serves all rows: it is built in initTestCase and dropped in cleanupTestCase.
class TstXvfbWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void controlsOnScreen_data();
    void controlsOnScreen();
    void cleanupTestCase();

private:
    std::unique_ptr<RunningProgram> m_program;
};

void TstXvfbWindow::initTestCase()
{
    // QSKIP in initTestCase skips every row of the class.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run)");
    m_program = std::make_unique<RunningProgram>(
        QVector<Student>{{QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QStringLiteral("ana")},
                         {QStringLiteral("Luis Muñoz"), 5, QStringLiteral("A"), QStringLiteral("luis")}});
    QVERIFY(QTest::qWaitForWindowExposed(m_program->main()));
    // Polls, because the window manager may place the window after it is first exposed.
    QTRY_COMPARE(m_program->main()->geometry().topLeft(), QPoint(90, 57));
}

void TstXvfbWindow::controlsOnScreen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    // Each rectangle is in the coordinates of the window's client area, as designed.
    QTest::newRow("Label6") << "Label6" << QRect(8, 8, 271, 13);
    QTest::newRow("edSede") << "edSede" << QRect(64, 43, 273, 21);
    QTest::newRow("EdIGrado") << "EdIGrado" << QRect(64, 80, 49, 21);
    QTest::newRow("EdIGrupo") << "EdIGrupo" << QRect(64, 112, 49, 21);
    QTest::newRow("btnNumerar") << "btnNumerar" << QRect(40, 184, 75, 25);
    QTest::newRow("BtnSalir") << "BtnSalir" << QRect(40, 216, 75, 25);
    QTest::newRow("Image1") << "Image1" << QRect(32, 256, 105, 105);
    QTest::newRow("Memo1") << "Memo1" << QRect(16, 392, 145, 113);
    QTest::newRow("DBGrid1") << "DBGrid1" << QRect(168, 72, 649, 433);
    QTest::newRow("BtnImprimir") << "BtnImprimir" << QRect(168, 528, 75, 25);
    QTest::newRow("chBEscudo") << "chBEscudo" << QRect(296, 512, 97, 17);
    QTest::newRow("chBPosterior") << "chBPosterior" << QRect(296, 584, 129, 17);
}

void TstXvfbWindow::controlsOnScreen()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    TFrmMain *w = m_program->main();
    auto *control = w->findChild<QWidget *>(name);
    QVERIFY(control);
    // The designed corner mapped through the client area must be the control's own origin on the
    // screen.
    const QPoint onScreen = w->client->mapToGlobal(designed.topLeft());
    QCOMPARE(control->mapToGlobal(QPoint(0, 0)), onScreen);
    // The pixels on the screen against the control's own drawing, polled until the X
    // server has shown the last paint.
    const auto differingPixels = [&] {
        // Window 0 grabs straight from the screen, at the designed size, so the screen's pixels
        // are compared with the control's own drawing.
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(0, onScreen.x(), onScreen.y(), designed.width(), designed.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        // Scaled to the size of the screen grab, so the two images compare pixel for pixel even
        // when the control's grab has another size.
        const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(screen.size());
        int differing = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                if (screen.pixel(x, y) != own.pixel(x, y))
                    ++differing;
            }
        }
        return differing;
    };
    // The text cursor may blink in the focused box; everything else must match.
    QTRY_VERIFY2(differingPixels() <= designed.height() * 2, qPrintable(QString::number(differingPixels())));
}

void TstXvfbWindow::cleanupTestCase()
{
    // Closes the program after the last row, while the TApplication in main still exists.
    m_program.reset();
}

int main(int argc, char **argv)
{
    // A fixed argv keeps the test runner's options away from TApplication, while qExec still gets
    // the real argc and argv.
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    CatchingTest<TstXvfbWindow> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xvfbwindow.moc"
