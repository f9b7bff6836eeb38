// A picture dropped from the file manager onto a student's row of the grid, or onto the
// photo box (the current student), becomes that student's photo once the question naming
// the student is answered yes. The drags go to the main window as the window system hands
// them over, and reach the control under the pointer as they would on a desktop.
#include "boxcloser.h"
#include "catchingtest.h"
#include "runningprogram.h"

#include "camerajpeg.h"
#include "main.h"
#include "samples.h"

#include "controls/dbgrid.h"
#include "controls/timage.h"
#include "db/ttable.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

namespace {

QVector<Student> classOfThree()
{
    return {{"Ana", 5, "A", "ana", "101"}, {"Bruno", 5, "A", QString(), "102"}, {"Carla", 5, "A", "carla", "103"}};
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A drag of 'files' entering the window of 'target' at the point 'at' of 'target', moved
// there and dropped, as the window system delivers it to the window; whether the drag was
// accepted there.
bool dragAndDrop(QWidget *target, const QPoint &at, const QStringList &files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QWindow *window = target->window()->windowHandle();
    if (!window)
        return false;
    const QPoint inWindow = target->mapTo(target->window(), at);
    QDragEnterEvent enter(inWindow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(inWindow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(QPointF(inWindow), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return true;
}

// The middle of the first cell of a row of the grid, in its viewport.
QPoint rowPoint(TDBGrid *grid, int row)
{
    return grid->visualRect(grid->model()->index(row, 0)).center();
}

} // namespace

class TstPhotoDrop : public QObject {
    Q_OBJECT
private slots:
    void dropped_data();
    void dropped();
    void refused_data();
    void refused();
    void refusedOutsideTheRows();
};

void TstPhotoDrop::dropped_data()
{
    QTest::addColumn<int>("current"); // the row of the student in view
    QTest::addColumn<int>("onRow");   // the row dropped on; -1: the photo box
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("photo"); // the file that is the new photo; empty: none

    QTest::newRow("photo box: Bruno, who had no photo")
        << 1 << -1 << "Yes"
        << "Make the picture IMG_0007.JPG the photo of Bruno?" << QStringList{"ana", "102", "carla"} << "102.jpg";
    QTest::newRow("photo box: Ana, whose photo is kept")
        << 0 << -1 << "Yes"
        << "Make the picture IMG_0007.JPG the photo of Ana?" << QStringList{"ana", "", "carla"} << "ana.jpg";
    QTest::newRow("photo box: answered no")
        << 2 << -1 << "No"
        << "Make the picture IMG_0007.JPG the photo of Carla?" << QStringList{"ana", "", "carla"} << QString();
    QTest::newRow("Bruno's row, Carla in view")
        << 2 << 1 << "Yes"
        << "Make the picture IMG_0007.JPG the photo of Bruno?" << QStringList{"ana", "102", "carla"} << "102.jpg";
    QTest::newRow("Ana's row, whose photo is kept")
        << 1 << 0 << "Yes"
        << "Make the picture IMG_0007.JPG the photo of Ana?" << QStringList{"ana", "", "carla"} << "ana.jpg";
    QTest::newRow("Carla's row, answered no")
        << 0 << 2 << "No"
        << "Make the picture IMG_0007.JPG the photo of Carla?" << QStringList{"ana", "", "carla"} << QString();
}

void TstPhotoDrop::dropped()
{
    QFETCH(int, current);
    QFETCH(int, onRow);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, ids);
    QFETCH(QString, photo);

    RunningProgram program(classOfThree());
    program.folder().writePhoto(QStringLiteral("ana.jpg"), Qt::red);
    const QString photos = program.folder().tables() + QStringLiteral("/imagenes/");
    const QByteArray anaBefore = bytesOf(photos + "ana.jpg");
    const QString picture = program.folder().root() + QStringLiteral("/IMG_0007.JPG");
    const QImage scene = CameraJpeg::markedScene(900, 1200, Qt::blue, Qt::red);
    QVERIFY(Samples::writeFile(picture, CameraJpeg::encode(CameraJpeg::sensorImage(scene, CameraJpeg::turnedLeft),
                                                           CameraJpeg::turnedLeft, QDateTime())));
    TFrmMain *w = program.main();
    BoxCloser boxes;
    boxes.setAnswer(answer);

    w->TblEstudiantes->moveTo(current);
    if (onRow < 0)
        QVERIFY(dragAndDrop(w->Image1, w->Image1->rect().center(), {picture}));
    else
        QVERIFY(dragAndDrop(w->DBGrid1->viewport(), rowPoint(w->DBGrid1, onRow), {picture}));
    QTRY_COMPARE(boxes.texts(), QStringList{question});
    // The student dropped on is the one in view.
    QCOMPARE(w->TblEstudiantes->recNo(), onRow < 0 ? current : onRow);
    QCOMPARE(program.fieldOnDisk(QStringLiteral("IdFoto")), ids);
    if (photo.isEmpty()) {
        QCOMPARE(bytesOf(photos + "ana.jpg"), anaBefore);
        QVERIFY(!QDir(photos + "anteriores").exists());
        return;
    }
    const QImage made(photos + photo);
    QCOMPARE(made.size(), QSize(600, 704));
    QVERIFY(Samples::near(made.pixel(300, 10), Qt::red));
    QVERIFY(Samples::near(made.pixel(300, 400), Qt::blue));
    if (photo == QLatin1String("ana.jpg")) {
        const QString kept = QStringLiteral("anteriores/ana %1.jpg").arg(QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(bytesOf(photos + kept), anaBefore);
        // The photo box shows the new photo at once.
        QTRY_COMPARE(w->Image1->picture().size(), QSize(600, 704));
    }
}

void TstPhotoDrop::refused_data()
{
    QTest::addColumn<QStringList>("files");

    QTest::newRow("two pictures") << QStringList{"IMG_0001.JPG", "IMG_0002.JPG"};
    QTest::newRow("not a picture") << QStringList{"notas.txt"};
    QTest::newRow("a folder") << QStringList{"DCIM"};
}

void TstPhotoDrop::refused()
{
    QFETCH(QStringList, files);
    RunningProgram program(classOfThree());
    QDir root(program.folder().root());
    root.mkdir(QStringLiteral("DCIM"));
    for (QString &file : files) {
        file = root.filePath(file);
        if (!file.endsWith(QLatin1String("DCIM")))
            Samples::writeFile(file, CameraJpeg::encode(QImage(QSize(40, 40), QImage::Format_RGB32), 1, QDateTime()));
    }
    BoxCloser boxes;
    TFrmMain *w = program.main();
    QVERIFY(!dragAndDrop(w->Image1, QPoint(5, 5), files));
    QVERIFY(!dragAndDrop(w->DBGrid1->viewport(), rowPoint(w->DBGrid1, 1), files));
    QVERIFY(boxes.texts().isEmpty());
}

// A picture is taken on a student's row only: not on the grid below its last row, nor
// anywhere else in the window.
void TstPhotoDrop::refusedOutsideTheRows()
{
    RunningProgram program(classOfThree());
    const QString picture = program.folder().root() + QStringLiteral("/IMG_0001.JPG");
    QVERIFY(
        Samples::writeFile(picture, CameraJpeg::encode(QImage(QSize(40, 40), QImage::Format_RGB32), 1, QDateTime())));
    BoxCloser boxes;
    TFrmMain *w = program.main();
    QWidget *viewport = w->DBGrid1->viewport();
    const QPoint belowTheRows(rowPoint(w->DBGrid1, 0).x(), rowPoint(w->DBGrid1, 2).y() + 3 * w->DBGrid1->rowHeight(2));
    QVERIFY(viewport->rect().contains(belowTheRows));
    QVERIFY(!dragAndDrop(viewport, belowTheRows, {picture}));
    QVERIFY(!dragAndDrop(w, QPoint(2, 2), {picture}));
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(program.fieldOnDisk(QStringLiteral("IdFoto")), (QStringList{"ana", "", "carla"}));
}

QTEST_MAIN(CatchingTest<TstPhotoDrop>)
#include "tst_photodrop.moc"
