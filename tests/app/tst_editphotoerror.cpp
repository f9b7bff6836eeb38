// A photo that fails to show, met on every way into and out of editing the photo
// identifier in the main window's grid: the failure is shown, nothing crashes, the grid
// stays on the table's current record and what the operator typed is kept.
#include "boxcloser.h"
#include "catchingtest.h"
#include "runningprogram.h"
#include "samples.h"

#include "main.h"
#include "tapplication.h"

#include "controls/dbgrid.h"
#include "db/ttable.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

constexpr int kPhotoColumn = 2;

// A JPEG whose header is sound and whose body holds a second frame header.
QByteArray damagedJpeg()
{
    const QByteArray good = Samples::encode(Samples::halves(64, 48, Qt::red, Qt::blue), "jpg");
    const qsizetype sof = good.indexOf(QByteArray("\xff\xc0", 2));
    const int sofLength = (uchar(good[sof + 2]) << 8) | uchar(good[sof + 3]);
    return good.left(good.size() - 2) + good.mid(sof, 2 + sofLength) + QByteArray("\xff\xd9", 2);
}

// A bitmap whose header claims far more pixels than a picture may have.
QByteArray hugeBitmap()
{
    QByteArray bmp = Samples::encode(Samples::halves(8, 8, Qt::red, Qt::blue), "bmp");
    const auto put32 = [&bmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xff);
    };
    put32(18, 11000);
    put32(22, 10000);
    return bmp;
}

struct PhotoFailure {
    QString id;   // IdFoto of the student whose photo fails
    QString file; // the file in imagenes/ (empty: none)
    QByteArray bytes;
    QString message; // the start of the message shown
};

PhotoFailure failureOfKind(const QString &kind)
{
    if (kind == "not a JPEG")
        return {"png", "png.jpg", Samples::encode(Samples::halves(8, 8, Qt::red, Qt::blue), "png"), "JPEG error #"};
    if (kind == "unknown extension")
        return {"x.jpg.png", {}, {}, "Unknown picture file extension (.png)"};
    if (kind == "damaged")
        return {"roto", "roto.jpg", damagedJpeg(), "JPEG error #"};
    return {"big.jpg.bmp", "big.jpg.bmp", hugeBitmap(), "Picture is too large"};
}

// A double click as the window system delivers it: press, release, double click, release.
void doubleClick(QWidget *w, const QPoint &at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

QLineEdit *cellEditor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

} // namespace

class TstEditPhotoError : public QObject {
    Q_OBJECT
private slots:
    void editingAStudentWhosePhotoFails_data();
    void editingAStudentWhosePhotoFails();
    void focusBackAfterTheEditorCloses_data();
    void focusBackAfterTheEditorCloses();
};

void TstEditPhotoError::editingAStudentWhosePhotoFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("wayIn");
    QTest::addColumn<QString>("wayOut");
    for (const char *kind : {"not a JPEG", "unknown extension", "damaged", "too large"})
        for (const char *in : {"key", "double click", "F2", "paste"})
            for (const char *out : {"Enter", "Tab", "Down", "click"})
                QTest::addRow("%s, %s, %s", kind, in, out) << kind << in << out;
}

void TstEditPhotoError::editingAStudentWhosePhotoFails()
{
    QFETCH(QString, kind);
    QFETCH(QString, wayIn);
    QFETCH(QString, wayOut);
    const PhotoFailure failure = failureOfKind(kind);
    RunningProgram program({{"Ana", 5, "A", "ana"}, {"Bruno", 5, "A", failure.id}, {"Cid", 5, "A", "cid"}});
    if (!failure.file.isEmpty())
        program.folder().writeFile("imagenes/" + failure.file, failure.bytes);
    BoxCloser boxes;
    TFrmMain *w = program.main();
    TDBGrid *grid = w->DBGrid1;
    TTable *table = w->TblEstudiantes;
    const auto onCurrentRecord = [&] { return grid->currentIndex().row() == table->recNo(); };
    const auto lastMessage = [&] { return boxes.boxes().isEmpty() ? QString() : boxes.boxes().last().text; };

    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, kPhotoColumn));
    QTest::keyClick(grid, Qt::Key_Down); // onto the student whose photo fails
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QVERIFY2(lastMessage().startsWith(failure.message), qPrintable(lastMessage()));
    QCOMPARE(table->recNo(), 1);
    QVERIFY(onCurrentRecord());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));

    const QRect cell = grid->visualRect(grid->model()->index(1, kPhotoColumn));
    if (wayIn == "key") {
        QTest::keyClick(grid, 'n');
    } else if (wayIn == "double click") {
        doubleClick(grid->viewport(), cell.center());
        QVERIFY(cellEditor());
        QTest::keyClick(cellEditor(), 'n');
    } else if (wayIn == "F2") {
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(cellEditor());
        QTest::keyClick(cellEditor(), 'n');
    } else {
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(cellEditor());
        QGuiApplication::clipboard()->setText("n\r\nsegunda");
        QTest::keyClick(cellEditor(), Qt::Key_V, Qt::ControlModifier);
    }
    // Going into editing loads the photo again: its failure is shown once more.
    QTRY_COMPARE(boxes.boxes().size(), 2);
    QVERIFY2(lastMessage().startsWith(failure.message), qPrintable(lastMessage()));
    QCOMPARE(table->state(), DataSetState::Edit);
    QVERIFY(onCurrentRecord());
    QTRY_VERIFY(cellEditor() && cellEditor()->parentWidget() == grid->viewport());
    QCOMPARE(cellEditor()->text(), QStringLiteral("n"));

    if (wayOut == "Enter") {
        QTest::keyClick(cellEditor(), Qt::Key_Return);
        QTRY_COMPARE(table->fieldText("IdFoto"), QStringLiteral("n"));
        QCOMPARE(table->state(), DataSetState::Edit);
        QCOMPARE(table->recNo(), 1);
    } else if (wayOut == "Tab") {
        QTest::keyClick(cellEditor(), Qt::Key_Tab);
        QTRY_COMPARE(table->fieldText("IdFoto"), QStringLiteral("n"));
        QCOMPARE(grid->currentIndex().column(), kPhotoColumn + 1);
        QCOMPARE(table->recNo(), 1);
    } else if (wayOut == "Down") {
        QTest::keyClick(cellEditor(), Qt::Key_Down);
        QTRY_COMPARE(table->recNo(), 2);
        QCOMPARE(program.fieldOnDisk("IdFoto").at(1), QStringLiteral("n"));
    } else {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
        QTRY_COMPARE(table->recNo(), 0);
        QCOMPARE(program.fieldOnDisk("IdFoto").at(1), QStringLiteral("n"));
    }
    QVERIFY(onCurrentRecord());
    // The new identifier names no file: the box is cleared without a message, once what
    // the move posted has run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.boxes().size(), 2);
    QVERIFY(grid->hasFocus() || (cellEditor() && cellEditor()->parentWidget() == grid->viewport()));
}

void TstEditPhotoError::focusBackAfterTheEditorCloses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("wayOut");
    for (const char *kind : {"not a JPEG", "unknown extension"})
        for (const char *out : {"Down", "Up", "click"})
            QTest::addRow("%s, %s", kind, out) << kind << out;
}

// The operator edits a photo identifier and leaves the cell for the student whose photo
// fails: the failure comes as the editor closes, and after its box the focus is back in
// the grid, so that the next key goes where the operator was (not to the grade box, which
// would change the class shown).
void TstEditPhotoError::focusBackAfterTheEditorCloses()
{
    QFETCH(QString, kind);
    QFETCH(QString, wayOut);
    const PhotoFailure failure = failureOfKind(kind);
    RunningProgram program({{"Ana", 5, "A", "ana"}, {"Bruno", 5, "A", failure.id}, {"Cid", 5, "A", "cid"}});
    if (!failure.file.isEmpty())
        program.folder().writeFile("imagenes/" + failure.file, failure.bytes);
    BoxCloser boxes;
    TFrmMain *w = program.main();
    TDBGrid *grid = w->DBGrid1;
    TTable *table = w->TblEstudiantes;
    const int startRow = wayOut == "Up" ? 2 : 0;
    const QString grade = w->EdIGrado->text();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    grid->setCurrentIndex(grid->model()->index(startRow, kPhotoColumn));
    QTRY_COMPARE(table->recNo(), startRow);
    boxes.clear();
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(cellEditor());
    QTest::keyClick(cellEditor(), 'n');

    if (wayOut == "Down")
        QTest::keyClick(cellEditor(), Qt::Key_Down);
    else if (wayOut == "Up")
        QTest::keyClick(cellEditor(), Qt::Key_Up);
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    QTRY_VERIFY(!boxes.boxes().isEmpty());
    QVERIFY2(boxes.boxes().constFirst().text.startsWith(failure.message), qPrintable(boxes.boxes().constFirst().text));
    QCOMPARE(program.fieldOnDisk("IdFoto").at(startRow), QStringLiteral("n"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus == grid || (focus && focus->parentWidget() == grid->viewport()),
             focus ? qPrintable(focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()) : "none");
    // The next key goes to the grid: the class in view stays.
    QTest::keyClick(focus, Qt::Key_7);
    QCOMPARE(w->EdIGrado->text(), grade);
}

int main(int argc, char **argv)
{
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    CatchingTest<TstEditPhotoError> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editphotoerror.moc"
