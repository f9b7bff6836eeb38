// The main window on a real X server under a window manager, driven by keys, the wheel
// and the clipboard as an operator drives it.
#include "boxcloser.h"
#include "catchingtest.h"
#include "runningprogram.h"

#include "main.h"
#include "tapplication.h"

#include "controls/dbgrid.h"
#include "controls/workarea.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// Column 2 of the grid is the photo column: text typed into it ends up in the IdFoto field, as the
// tests check.
constexpr int kPhotoColumn = 2;
// How long a wait for the window system may take: only a fault makes it this long, while a
// machine under load only makes it slower (CTest's timeout bounds the whole run).
constexpr int kPatienceMs = 60000;

QVector<Student> fourStudents()
{
    // Four records with photo names; the first is shown initially and the second is "bruno", whose
    // picture is the only one that init writes to disk.
    return {{"Ana", 5, "A", "ana"}, {"Bruno", 5, "A", "bruno"}, {"Cid", 5, "A", "cid"}, {"Dora", 5, "A", "dora"}};
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

QLineEdit *cellEditorOf(TDBGrid *grid)
{
    // Returns the focused line edit only when it sits directly on the grid's viewport, that is,
    // when it is the cell editor; otherwise it returns null.
    auto *editor = qobject_cast<QLineEdit *>(focused());
    return editor && editor->parentWidget() == grid->viewport() ? editor : nullptr;
}

// Keys go where the focus is, as the operator's do: the first one opens the cell
// editor, the rest go into it.
void typeAtFocus(const QString &text)
{
    // Each character is sent as its Latin-1 key code, so callers pass plain ASCII.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void turnWheel(QWidget *w, int notches)
{
    // One notch is DefaultDeltasPerStep (120) of vertical angle delta, so -1 sends -120, which is
    // a turn toward the operator; the event is delivered at once, without going through the window
    // system.
    const QPoint at = w->rect().center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

} // namespace

// init and cleanup build a fresh program and message-box catcher for each test function and each
// data row, so no record or focus change carries over between them.
class TstOperatorWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowInsideTheWorkArea();
    void keysLeaveTheGrid_data();
    void keysLeaveTheGrid();
    void enterAndSpacePressAButton_data();
    void enterAndSpacePressAButton();
    void ctrlDeleteWithTheEditorOpen_data();
    void ctrlDeleteWithTheEditorOpen();
    void wheelMovesTheCurrentRecord();
    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void upperCaseWithinTheCodePage_data();
    void upperCaseWithinTheCodePage();
    void messageShownAsTyped();
    void assistiveTools();

private:
    std::unique_ptr<RunningProgram> m_program;
    std::unique_ptr<BoxCloser> m_boxes;
    // Valid only between init and cleanup, while m_program holds a program.
    TFrmMain *w() const { return m_program->main(); }
};

void TstOperatorWindow::initTestCase()
{
    // Every test here needs a real X window system, so on any other platform the whole class is
    // skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server with a window manager (run under xvfb-run and withwm.sh)");
}

void TstOperatorWindow::init()
{
    m_program = std::make_unique<RunningProgram>(fourStudents());
    // Only Bruno's photo exists on disk, painted green.
    m_program->folder().writePhoto("bruno.jpg", Qt::green);
    // The tests send keys to the focused widget, so they wait until the main window is active.
    QVERIFY(QTest::qWaitForWindowActive(w(), kPatienceMs));
    m_boxes = std::make_unique<BoxCloser>();
}

void TstOperatorWindow::cleanup()
{
    // Torn down in the reverse order of init: the box catcher goes first, then the program.
    m_boxes.reset();
    m_program.reset();
}

// Run on screens and at scales where the window at its designed place and size runs off
// the screen (1366 × 768 at 150 %): the frame, title bar included, is inside the work
// area, the print command and its choices are in sight without scrolling, and so is every
// control where TOLVEX_EXPECT_WHOLE_CLIENT says the screen has the room.
void TstOperatorWindow::windowInsideTheWorkArea()
{
    const QRect area = w()->screen()->availableGeometry();
    // The designed top-left corner of the window.
    const QPoint designed(90, 57);
    // The frame as the X server has it: what QWidget::frameGeometry() gives may keep
    // the margins of a frame that the window manager was still building.
    const auto frame = [this] {
        const QRect f = currentFrame(w());
        // Formats a rectangle as "x,y widthxheight".
        return QStringLiteral("%1,%2 %3x%4").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
    };
    // What Qt and the X server each hold of the window, for a frame that never settles.
    const auto described = [this, &frame, &area] {
        const QRect g = w()->geometry();
        const QWindow *handle = w()->windowHandle();
        const QMargins m = handle ? handle->frameMargins() : QMargins();
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w()->winId())});
        // xwininfo gets up to five seconds; if it is missing or slow, that part of the message is
        // empty or partial.
        xwininfo.waitForFinished(5000);
        const QString native = QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).simplified();
        const QRect widgetFrame = w()->frameGeometry();
        // Each arg() fills the lowest-numbered placeholder that is left, so the widget frame given
        // last fills %18 to %21 even though those appear early in the text.
        return QStringLiteral("frame %1 (the widget's %18,%19 %20x%21); geometry %2,%3 %4x%5; margins %6 %7 %8 %9; "
                              "visible %10, exposed %11, state %12; area %13,%14 %15x%16; X: %17")
            .arg(frame())
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .arg(m.left())
            .arg(m.top())
            .arg(m.right())
            .arg(m.bottom())
            .arg(w()->isVisible())
            .arg(handle && handle->isExposed())
            .arg(int(w()->windowState()))
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .arg(native)
            .arg(widgetFrame.x())
            .arg(widgetFrame.y())
            .arg(widgetFrame.width())
            .arg(widgetFrame.height());
    };
    // Waits until the whole frame, as the X server reports it, lies inside the work area; on
    // timeout the message describes both sides' view of the window.
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(currentFrame(w())), qPrintable(described()), kPatienceMs);
    // The window must stay at its designed place only when a frame of its current size would fit
    // there; otherwise any place inside the area passes.
    if (area.contains(QRect(designed, currentFrame(w()).size())))
        QCOMPARE(w()->pos(), designed);
    QWidget *sight = w()->clientScroll->viewport();
    const auto inSight = [sight](const QWidget *control) {
        // A control is in sight when its whole rectangle, mapped into the scroll area's viewport,
        // lies inside the viewport.
        return sight->rect().contains(QRect(control->mapTo(sight, QPoint(0, 0)), control->size()));
    };
    QWidget *client = w()->client;
    const QList<QWidget *> printing = {w()->DBGrid1,          w()->BtnImprimir, w()->chBEscudo,
                                       w()->chBAutomaticSize, w()->chBFrontal,  w()->chBPosterior};
    // Only the value 1 asks for every direct child of the client area; any other value checks only
    // the printing controls.
    const bool whole = qEnvironmentVariableIntValue("TOLVEX_EXPECT_WHOLE_CLIENT") == 1;
    const QList<QWidget *> expected =
        whole ? client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly) : printing;
    for (const QWidget *control : expected) {
        QTRY_VERIFY2_WITH_TIMEOUT(
            inSight(control), qPrintable(QStringLiteral("%1 out of sight in %2").arg(control->objectName(), frame())),
            kPatienceMs);
    }
    if (whole) {
        // With the whole client in sight, neither scroll bar may be shown.
        QVERIFY(!w()->clientScroll->verticalScrollBar()->isVisible());
        QVERIFY(!w()->clientScroll->horizontalScrollBar()->isVisible());
    }
}

void TstOperatorWindow::keysLeaveTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("goesTo"); // empty: the cell editor keeps the focus
    QTest::addColumn<QString>("field");
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const int shift = Qt::ShiftModifier;
    const int none = Qt::NoModifier;
    // Ctrl+Tab and F6 go forward to BtnSalir, and with Shift they go back to EdIGrupo; with no
    // typing the field keeps "bruno", and after typing it takes "nuevo"; Ctrl+F6 keeps the editor
    // open and the field unposted.
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << ""
                              << "BtnSalir"
                              << "bruno";
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << ctrlShift << ""
                                    << "EdIGrupo"
                                    << "bruno";
    QTest::newRow("Ctrl+Tab while typing") << int(Qt::Key_Tab) << ctrl << "nuevo"
                                           << "BtnSalir"
                                           << "nuevo";
    QTest::newRow("Ctrl+Shift+Tab while typing") << int(Qt::Key_Tab) << ctrlShift << "nuevo"
                                                 << "EdIGrupo"
                                                 << "nuevo";
    QTest::newRow("F6") << int(Qt::Key_F6) << none << ""
                        << "BtnSalir"
                        << "bruno";
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << shift << ""
                              << "EdIGrupo"
                              << "bruno";
    QTest::newRow("F6 while typing") << int(Qt::Key_F6) << none << "nuevo"
                                     << "BtnSalir"
                                     << "nuevo";
    QTest::newRow("Shift+F6 while typing") << int(Qt::Key_F6) << shift << "nuevo"
                                           << "EdIGrupo"
                                           << "nuevo";
    QTest::newRow("Ctrl+F6 is no leaving key") << int(Qt::Key_F6) << ctrl << "nuevo"
                                               << ""
                                               << "bruno";
}

void TstOperatorWindow::keysLeaveTheGrid()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, goesTo);
    QFETCH(QString, field);
    TDBGrid *grid = w()->DBGrid1;
    grid->setFocus();
    // Row 1 is Bruno's record; the cursor starts in the photo column.
    grid->setCurrentIndex(grid->model()->index(1, kPhotoColumn));
    // Tab moves to the next cell (column 3), and Backtab brings the cursor back to the photo
    // column.
    QTest::keyClick(grid, Qt::Key_Tab); // Tab stays among the cells
    QCOMPARE(focused(), static_cast<QWidget *>(grid));
    QCOMPARE(grid->currentIndex().column(), kPhotoColumn + 1);
    QTest::keyClick(grid, Qt::Key_Backtab);
    if (!typed.isEmpty()) {
        typeAtFocus(typed);
        QVERIFY(cellEditorOf(grid));
    }
    // A QPointer is used because the focused widget may be the cell editor, which can be deleted
    // when the key takes focus away.
    const QPointer<QWidget> before = focused();
    QTest::keyClick(before, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (goesTo.isEmpty()) {
        QVERIFY(before);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), before.data(), kPatienceMs);
        QCOMPARE(cellEditorOf(grid)->text(), typed);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(focused()->objectName(), goesTo, kPatienceMs);
    }
    // Leaving the grid puts the typed text into the field.
    QCOMPARE(w()->TblEstudiantes->fieldText("IdFoto"), field);
    // Moving focus must not raise any message box.
    QCOMPARE(m_boxes->boxes().size(), 0);
}

void TstOperatorWindow::enterAndSpacePressAButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Three buttons times three keys gives nine rows.
    for (const char *name : {"btnNumerar", "BtnSalir", "BtnImprimir"}) {
        QTest::addRow("%s, Enter", name) << name << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", name) << name << int(Qt::Key_Enter);
        QTest::addRow("%s, Space", name) << name << int(Qt::Key_Space);
    }
}

void TstOperatorWindow::enterAndSpacePressAButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    auto *target = w()->findChild<QPushButton *>(button);
    QVERIFY(target);
    // Each button's click is seen, not run: the handlers are tested on their own.
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    // Only the connections from the button to the main window are removed, so the handlers do not
    // run (BtnSalir's could end the program) while the spy, made just before, still counts.
    QObject::disconnect(target, &QAbstractButton::clicked, w(), nullptr);
    target->setFocus(Qt::TabFocusReason);
    // Keypad Enter is sent with KeypadModifier, as a real keypad key would be.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicks.count(), 1);
}

void TstOperatorWindow::ctrlDeleteWithTheEditorOpen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Cancel") << "Cancel";
}

void TstOperatorWindow::ctrlDeleteWithTheEditorOpen()
{
    QFETCH(QString, answer);
    // The catcher answers the confirmation box with this button.
    m_boxes->setAnswer(answer);
    TDBGrid *grid = w()->DBGrid1;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, kPhotoColumn));
    // Typing into Bruno's photo cell opens the editor with "otra" in it.
    typeAtFocus("otra");
    QLineEdit *editor = cellEditorOf(grid);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_boxes->texts(), QStringList{"Delete record?"});
    if (answer == "OK") {
        // OK deletes Bruno's record on disk, returns the table to Browse, gives focus back to the
        // grid and keeps the grid row in step with the table's record number.
        QCOMPARE(m_program->fieldOnDisk("NEstudiante"), (QStringList{"Ana", "Cid", "Dora"}));
        QCOMPARE(w()->TblEstudiantes->state(), DataSetState::Browse);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), static_cast<QWidget *>(grid), kPatienceMs);
        QCOMPARE(grid->currentIndex().row(), w()->TblEstudiantes->recNo());
    } else {
        // Cancel keeps all four records and leaves the editor open with its text; Down then posts
        // "otra" to the second record on disk.
        QCOMPARE(m_program->fieldOnDisk("NEstudiante").size(), 4);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), static_cast<QWidget *>(editor), kPatienceMs);
        QCOMPARE(editor->text(), QStringLiteral("otra"));
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(m_program->fieldOnDisk("IdFoto").at(1), QStringLiteral("otra"));
    }
}

void TstOperatorWindow::wheelMovesTheCurrentRecord()
{
    TDBGrid *grid = w()->DBGrid1;
    TTable *table = w()->TblEstudiantes;
    grid->setFocus();
    // Starting at record 0 (Ana), one notch down moves to record 1 (Bruno), whose photo is then
    // shown.
    turnWheel(grid->viewport(), -1); // towards the operator: down
    QCOMPARE(table->recNo(), 1);
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(w()->Image1->picture().fileName().endsWith("bruno.jpg"));
    // Five notches down from record 1 would go to 6, but the record stops at 3, the last of four,
    // with no record appended and the table still browsing.
    turnWheel(grid->viewport(), -5); // stops at the last record, adds none
    QCOMPARE(table->recNo(), 3);
    QCOMPARE(table->state(), DataSetState::Browse);
    QCOMPARE(grid->model()->rowCount(), 4);
    // Two notches up from record 3 go to record 1.
    turnWheel(grid->viewport(), 2);
    QCOMPARE(table->recNo(), 1);
    QCOMPARE(grid->currentIndex().row(), 1);
    // Half a notch twice (a fine wheel) is one notch.
    for (int i = 0; i < 2; ++i) {
        QWheelEvent half(QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                         QPoint(0, QWheelEvent::DefaultDeltasPerStep / 2), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &half);
    }
    // The two half notches add up to a full notch up, so record 1 becomes record 0.
    QCOMPARE(table->recNo(), 0);
}

void TstOperatorWindow::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    // Only the text before the first line break is pasted, where the break may be CR LF, LF, CR or
    // U+2029; the group box also shows it in upper case, and a paste that starts with a break adds
    // nothing.
    QTest::newRow("campus, CR LF") << "edSede"
                                   << "" << 0 << "Sede Norte\r\nCalle 5"
                                   << "Sede Norte";
    // The caret at 1 in "AB" puts the kept "x" between the two letters.
    QTest::newRow("campus, into the text") << "edSede"
                                           << "AB" << 1 << "x\ny"
                                           << "AxB";
    QTest::newRow("grade, LF") << "EdIGrado"
                               << "" << 0 << "5\n6"
                               << "5";
    QTest::newRow("group, CR") << "EdIGrupo"
                               << "" << 0 << "a\rb"
                               << "A";
    QTest::newRow("group, paragraph separator") << "EdIGrupo"
                                                << "" << 0 << QString("b") + QChar::ParagraphSeparator + "c"
                                                << "B";
    QTest::newRow("group, break first") << "EdIGrupo"
                                        << "" << 0 << "\nz"
                                        << "";
    QTest::newRow("grid editor") << "DBGrid1"
                                 << "" << 0 << "foto7\r\nfoto8"
                                 << "foto7";
}

void TstOperatorWindow::pasteKeepsTheFirstLine()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    // The clipboard is set before any key, since Ctrl+V reads it at once.
    QGuiApplication::clipboard()->setText(pasted);
    if (box == "DBGrid1") {
        TDBGrid *grid = w()->DBGrid1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, kPhotoColumn));
        // F2 opens the cell editor on Ana's photo cell without typing into it.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(cellEditorOf(grid));
        QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cellEditorOf(grid)->text(), after);
        // Return posts the edit, and the field is awaited because the posting need not finish
        // before the key returns.
        QTest::keyClick(focused(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(w()->TblEstudiantes->fieldText("IdFoto"), after, kPatienceMs);
        return;
    }
    auto *edit = w()->findChild<QLineEdit *>(box);
    edit->setText(before);
    edit->setFocus();
    edit->setCursorPosition(caret);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), after);
    // Besides the exact text, no CR or LF may remain in the box.
    QVERIFY(!edit->text().contains('\n') && !edit->text().contains('\r'));
}

void TstOperatorWindow::upperCaseWithinTheCodePage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Letters with no capital in the code page stay as typed (ß, µ), while ÿ has one and becomes
    // Ÿ.
    QTest::newRow("sharp s has no capital") << QString::fromUtf8("straße") << QString::fromUtf8("STRAßE");
    QTest::newRow("micro sign has none in the code page") << QString::fromUtf8("µa") << QString::fromUtf8("µA");
    QTest::newRow("accented letters") << QString::fromUtf8("ñáü") << QString::fromUtf8("ÑÁÜ");
    QTest::newRow("y with diaeresis has one") << QString::fromUtf8("ÿ") << QString::fromUtf8("Ÿ");
}

void TstOperatorWindow::upperCaseWithinTheCodePage()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit *group = w()->EdIGrupo;
    group->setFocus();
    // Letters beyond Latin-1 come as text with no key code of their own.
    for (const QChar c : typed) {
        // Each character is sent as text with Key_unknown and no key code, the way letters beyond
        // Latin-1 arrive.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(group, &press);
    }
    QCOMPARE(group->text(), shown);
    // The caret is where the typed text ends: the next letter goes at the end.
    QCOMPARE(group->cursorPosition(), int(shown.size()));
    // A letter typed after the paste is also upper-cased and goes at the end.
    QTest::keyClick(group, 'k');
    QCOMPARE(group->text(), shown + "K");
}

void TstOperatorWindow::messageShownAsTyped()
{
    // With the group box empty nothing is converted; the last key brings the one box.
    w()->EdIGrado->setFocus();
    // The text typed so far, "<b>7</b", lacks only the closing bracket.
    QTest::keyClicks(w()->EdIGrado, "<b>7</b");
    {
        const QSignalBlocker quiet(w()->EdIGrupo);
        // Signals are blocked so that filling the group box does not run its change handler.
        w()->EdIGrupo->setText("A");
    }
    // The last key completes "<b>7</b>" and brings exactly one box.
    QTest::keyClick(w()->EdIGrado, '>');
    QCOMPARE(m_boxes->boxes().size(), 1);
    const BoxCloser::Box box = m_boxes->boxes().last();
    QCOMPARE(box.text, QStringLiteral("'<b>7</b>' is not a valid integer value."));
    // The box must show the typed markup as plain text, not render it.
    QCOMPARE(box.format, Qt::PlainText);
    // After the box, the focus must return to the grade box.
    QTRY_COMPARE_WITH_TIMEOUT(focused(), static_cast<QWidget *>(w()->EdIGrado), kPatienceMs);
}

void TstOperatorWindow::assistiveTools()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(w());
    QCOMPARE(window->role(), QAccessible::Window);
    QAccessibleInterface *photo = QAccessible::queryAccessibleInterface(w()->Image1);
    // The photo's accessible description names the current record's photo file, which at the start
    // is Ana's.
    QVERIFY(photo->text(QAccessible::Description).endsWith("ana.jpg"));
    TDBGrid *grid = w()->DBGrid1;
    grid->setFocus();
    // Down moves to Bruno's record, and the description follows.
    QTest::keyClick(grid, Qt::Key_Down);
    QVERIFY(photo->text(QAccessible::Description).endsWith("bruno.jpg"));
    grid->setCurrentIndex(grid->model()->index(1, kPhotoColumn));
    typeAtFocus("x");
    QLineEdit *editor = cellEditorOf(grid);
    QVERIFY(editor);
    // The cell editor's accessible name is the name of the field it edits.
    QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name), QStringLiteral("IdFoto"));
}

int main(int argc, char **argv)
{
    // The application gets its own one-item argument list ("tolvex"), so the test's command-line
    // options reach only qExec.
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    CatchingTest<TstOperatorWindow> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_operatorwindow.moc"
