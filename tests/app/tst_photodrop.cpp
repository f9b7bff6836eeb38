// A picture dropped from the file manager onto the photo box becomes the current
// student's photo once the question naming the student is answered yes.
#include "boxcloser.h"
#include "catchingtest.h"
#include "runningprogram.h"

#include "camerajpeg.h"
#include "main.h"
#include "samples.h"

#include "controls/timage.h"
#include "db/ttable.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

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

// A drag of 'files' entering 'target' at 'at' and dropped there; whether the drag was
// accepted on entering.
bool dragAndDrop(QWidget *target, const QPoint &at, const QStringList &files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return true;
}

} // namespace

class TstPhotoDrop : public QObject {
    Q_OBJECT
private slots:
    void dropped_data();
    void dropped();
    void refused_data();
    void refused();
};

void TstPhotoDrop::dropped_data()
{
    QTest::addColumn<int>("current"); // the row of the student in view
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("photo"); // the file that is the new photo; empty: none

    QTest::newRow("Bruno, who had no photo")
        << 1 << "Yes"
        << "Make the picture IMG_0007.JPG the photo of Bruno?" << QStringList{"ana", "102", "carla"} << "102.jpg";
    QTest::newRow("Ana, whose photo is kept")
        << 0 << "Yes"
        << "Make the picture IMG_0007.JPG the photo of Ana?" << QStringList{"ana", "", "carla"} << "ana.jpg";
    QTest::newRow("answered no") << 2 << "No"
                                 << "Make the picture IMG_0007.JPG the photo of Carla?"
                                 << QStringList{"ana", "", "carla"} << QString();
}

void TstPhotoDrop::dropped()
{
    QFETCH(int, current);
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
    QVERIFY(dragAndDrop(w->Image1, w->Image1->rect().center(), {picture}));
    QTRY_COMPARE(boxes.texts(), QStringList{question});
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
    QVERIFY(boxes.texts().isEmpty());
}

QTEST_MAIN(CatchingTest<TstPhotoDrop>)
#include "tst_photodrop.moc"
