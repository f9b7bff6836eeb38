// "Fotos de 5 A" on a real X server under a window manager, opened from the grid's
// context menu and driven with keys and the mouse: a picture moved to another student
// before "Guardar" is that student's photo, and "Deshacer la importación" puts back the
// files and the register.
#include "catchingtest.h"
#include "runningprogram.h"

#include "camerajpeg.h"
#include "main.h"
#include "samples.h"

#include "controls/dbgrid.h"
#include "db/ttable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

QVector<Student> classOfThree()
{
    return {{"Ana", 5, "A", "ana", "101"}, {"Bruno", 5, "A", QString(), "102"}, {"Carla", 5, "A", "carla", "103"}};
}

const QVector<QColor> taken{Qt::green, Qt::blue, Qt::yellow};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QColor colourOf(const QString &path)
{
    const QImage image(path);
    return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() * 2 / 3));
}

// What opens a modal window (its nested event loop) is done after the step returns, so
// that the next step runs in that loop.
void later(const std::function<void()> &action)
{
    QTimer::singleShot(0, action);
}

// Steps run one after the other from the event loop, each when it finds what it waits
// for: the windows they drive are modal, so the test's own code waits meanwhile.
class Script : public QObject {
public:
    using Step = std::function<bool()>; // true once done
    explicit Script(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_steps.isEmpty() || !m_steps.first()())
                return;
            m_steps.removeFirst();
        });
        m_timer.start(50);
    }
    bool finished() const { return m_steps.isEmpty(); }

private:
    QList<Step> m_steps;
    QTimer m_timer;
};

template<typename T>
T *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible() && found->isActiveWindow())
            return found;
    }
    return nullptr;
}

QWidget *photosWindow()
{
    QWidget *w = QApplication::activeModalWidget();
    return w && w->objectName() == QLatin1String("ClassPhotosWindow") && w->isActiveWindow() ? w : nullptr;
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

} // namespace

class TstClassPhotos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void movedPictureAndUndo();
};

void TstClassPhotos::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager (run under xvfb-run and withwm.sh)");
}

void TstClassPhotos::movedPictureAndUndo()
{
    RunningProgram program(classOfThree());
    SchoolFolder &folder = program.folder();
    folder.writePhoto(QStringLiteral("ana.jpg"), Qt::red);
    const QString photos = folder.tables() + QStringLiteral("/imagenes/");
    const QByteArray anaBefore = bytesOf(photos + "ana.jpg");
    const QString camera = folder.root() + QStringLiteral("/DCIM");
    QVERIFY(QDir().mkpath(camera));
    for (int i = 0; i < taken.size(); ++i) {
        const QImage scene = CameraJpeg::markedScene(1200, 900, taken[i], Qt::red);
        QVERIFY(Samples::writeFile(
            camera + QStringLiteral("/IMG_%1.JPG").arg(90 - i),
            CameraJpeg::encode(scene, CameraJpeg::upright, QDateTime(QDate(2026, 5, 4), QTime(9, i)))));
    }
    TFrmMain *w = program.main();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClicks(w->EdIGrado, QStringLiteral("5"));
    QTest::keyClicks(w->EdIGrupo, QStringLiteral("A"));
    QCOMPARE(w->TblEstudiantes->recordCount(), 3);

    QString title;
    QColor anaAfter, brunoAfter;
    QStringList idsAfter, idsUndone;
    QByteArray anaUndone;
    bool brunoGone = false;
    QPushButton *undo = nullptr;
    const auto button = [](const char *name) { return photosWindow()->findChild<QPushButton *>(QLatin1String(name)); };
    Script script({
        [] {
            QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            // The entry is chosen with the keys, from the top of the grid's menu.
            const QList<QAction *> items = menu->actions();
            for (QAction *item : items) {
                if (item->isSeparator() || !item->isEnabled())
                    continue;
                QTest::keyClick(menu, Qt::Key_Down);
                if (item->text() == QStringLiteral("Importar fotos de la clase…"))
                    break;
            }
            later([menu] { QTest::keyClick(menu, Qt::Key_Return); });
            return true;
        },
        [&] {
            QFileDialog *dialog = shownWindow<QFileDialog>();
            if (!dialog)
                return false;
            QLineEdit *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QTest::keyClicks(name, camera);
            later([name] { QTest::keyClick(name, Qt::Key_Return); });
            return true;
        },
        [&] {
            if (!photosWindow())
                return false;
            title = photosWindow()->windowTitle();
            auto *list = photosWindow()->findChild<QTableWidget *>(QStringLiteral("list"));
            const QRect first = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
            QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier); // Ana's picture goes to Bruno
            click(button("save"));
            return true;
        },
        [&] {
            undo = button("undo");
            if (!undo->isEnabled())
                return false;
            anaAfter = colourOf(photos + "ana.jpg");
            brunoAfter = colourOf(photos + "102.jpg");
            idsAfter = program.fieldOnDisk(QStringLiteral("IdFoto"));
            click(undo);
            return true;
        },
        [&] {
            if (undo->isEnabled())
                return false;
            anaUndone = bytesOf(photos + "ana.jpg");
            brunoGone = !QFile::exists(photos + "102.jpg");
            idsUndone = program.fieldOnDisk(QStringLiteral("IdFoto"));
            QTest::keyClick(photosWindow(), Qt::Key_Escape);
            return true;
        },
    });
    // The right button's press on the first row, as the window system reports it.
    QWidget *viewport = w->DBGrid1->viewport();
    const QPoint at = w->DBGrid1->visualRect(w->DBGrid1->model()->index(0, 0)).center();
    QCoreApplication::postEvent(viewport,
                                new QContextMenuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at)));
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 60000);
    QTRY_VERIFY(!photosWindow());

    QCOMPARE(title, QStringLiteral("Photos of 5 A"));
    QVERIFY(Samples::near(anaAfter.rgb(), taken[1], 30));
    QVERIFY(Samples::near(brunoAfter.rgb(), taken[0], 30));
    QCOMPARE(idsAfter, (QStringList{"ana", "102", "carla"}));
    QCOMPARE(anaUndone, anaBefore);
    QVERIFY(brunoGone);
    QCOMPARE(idsUndone, (QStringList{"ana", "", "carla"}));
}

QTEST_MAIN(CatchingTest<TstClassPhotos>)
#include "tst_classphotos.moc"
