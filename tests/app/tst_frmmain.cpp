// The main window driven as an operator drives it: typing, clicking, activations.
#include "boxcloser.h"
#include "catchingtest.h"
#include "programforms.h"
#include "runningprogram.h"

#include "main.h"
#include "missingphotoswindow.h"
#include "reporte.h"
#include "searchbox.h"
#include "tapplication.h"

#include "base/exception.h"

#include "controls/dbgrid.h"
#include "controls/formactivation.h"
#include "controls/reportpreviewer.h"
#include "controls/tqrpreview.h"
#include "db/paradox/paradoxstore.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"
#include "report/tqrimage.h"
#include "report/tquickrep.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Nine students whose groups cover the filter's edge cases: "A1" and "AB" match the prefix "A*",
// "a" is lower case, and "'Q" and "*" must match literally. Their photo identifiers are without an
// extension ("berta"), with one ("andres.jpg"), empty (Carla), and "sinfoto", whose file some
// tests remove.
QVector<Student> classes()
{
    return {
        {QStringLiteral("Berta Peña"), 5, QStringLiteral("A"), QStringLiteral("berta")},
        {QStringLiteral("Andrés Muñoz"), 5, QStringLiteral("B"), QStringLiteral("andres.jpg")},
        {QStringLiteral("Carla Díaz"), 5, QStringLiteral("A1"), QString()},
        {QStringLiteral("Diego Ruiz"), 5, QStringLiteral("AB"), QStringLiteral("sinfoto")},
        {QStringLiteral("Elena Gil"), 4, QStringLiteral("A"), QStringLiteral("elena")},
        {QStringLiteral("Fabio León"), 5, QStringLiteral("a"), QStringLiteral("fabio")},
        {QStringLiteral("Gloria Sanz"), 5, QStringLiteral("'Q"), QStringLiteral("gloria")},
        {QStringLiteral("Hugo Vera"), 5, QStringLiteral("*"), QStringLiteral("hugo")},
        {QStringLiteral("Inés Rey"), 5, QStringLiteral("A"), QStringLiteral("ines")},
    };
}

// The names in the order classes() lists them, which is the order the grid must show when no class
// is chosen, as in startState and filter.
QStringList allNames()
{
    QStringList names;
    for (const Student &s : classes())
        names << s.name;
    return names;
}

// The focus is set first so the keys reach the box as the operator's would. keyClicks appends to
// what the box already holds, so typing "x" into a grade box holding "5" leaves "5x".
void typeInto(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Samples the middle pixel of the widget as drawn. Callers check for one dominant channel (over
// 200, with another under 60) rather than an exact colour, so small shifts in the drawn pixel do
// not matter.
QColor centreOf(QWidget *w)
{
    return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
}

// The focus leaves the program, as when the operator switches to another program.
void focusLeavesProgram()
{
    // A null window tells Qt that no window of the program is active. processEvents delivers that
    // window-system event before the caller's next step.
    QWindowSystemInterface::handleWindowActivated(nullptr);
    QCoreApplication::processEvents();
}

void focusComesTo(QWidget *w)
{
    // The widget must already be shown for windowHandle() to give a window. processEvents makes
    // the activation take effect before the function returns.
    QWindowSystemInterface::handleWindowActivated(w->windowHandle());
    QCoreApplication::processEvents();
}

// Keys go to whichever widget has the focus, as they do when the operator types: the
// grid hands them on to the cell editor it opens.
void typeAtFocus(const QString &text)
{
    // Each key goes to the focus widget at the moment it is pressed. When the first letter makes
    // the grid open its editor, the later letters land in that editor. toLatin1 limits the text to
    // Latin-1 letters.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Runs 'check' from the event loop until it returns true, by posted events, which a
// lock wait delivers (it runs no timers).
void pollByPostedEvents(QObject *context, std::function<bool()> check)
{
    // The queued call runs on a later pass of whatever loop delivers posted events and queues
    // itself again while check() is false, so the polling goes on inside nested loops too. Qt
    // drops a queued call whose context object is gone, so polling also ends when the caller's
    // local 'watch' object is destroyed.
    QMetaObject::invokeMethod(
        context,
        [context, check] {
            if (!check())
                pollByPostedEvents(context, check);
        },
        Qt::QueuedConnection);
}

// Runs 'ready' once the preview is open and its cards are laid out, from the event
// loop (the report lets it run while it lays out, so a test must not wait inside).
void whenPreviewReady(ReportPreviewer *report, std::function<void()> ready)
{
    // The timer has no parent and deletes itself through deleteLater once the preview is ready. It
    // is stopped before ready() runs because ready() may start nested loops (another print click,
    // a close) in which a running timer would call ready() a second time.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, report, ready] {
        // All three must hold: the preview is open, the report has finished its layout, and the
        // window is visible. If any is missing, the check waits for the next 10 ms tick.
        if (!report->previewOpen() || report->report()->isLayingOut() || !report->previewWindow()->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        ready();
    });
    // A timer needs a running event loop. The print click's wait for the preview supplies one, so
    // this is set up before the click that opens the preview.
    poll->start(10);
}

// Runs everything already queued (posted events and calls), so that a check that
// something did not happen sees all that was on its way.
void drainEvents()
{
    // sendPostedEvents runs what is already queued, and processEvents then handles window-system
    // events and anything those handlers posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Another process holds a lock on the file: a non-blocking exclusive lock fails.
bool lockedByAnother(const QString &file)
{
    // flock with -n exits with 1 when it cannot take the exclusive lock, and with the status of
    // 'true' (0) when it can. Only 1 counts as locked, so a flock that fails to start gives false,
    // and the caller's QTRY fails with its message.
    return QProcess::execute(QStringLiteral("flock"),
                             {QStringLiteral("-n"), QStringLiteral("-x"), file, QStringLiteral("true")}) == 1;
}

} // namespace

// Each private slot is one QTest case, and a slot named with _data supplies the rows its namesake
// runs once per row. Each case starts its own RunningProgram, so no state is shared between cases.
class TstFrmMain : public QObject {
    Q_OBJECT
private slots:
    void formData_data();
    void formData();
    void startState();
    void scaledToTheTextHeight();
    void gridColumns();
    void groupBoxUpperCases();
    void filter_data();
    void filter();
    void clearingABoxKeepsTheView();
    void conversionError();
    void activation_data();
    void activation();
    void photoFollowsTheCurrentStudent();
    void photoFileOfTheIdentifier_data();
    void photoFileOfTheIdentifier();
    void numbering();
    void numberingWithAClassInView();
    void numberingShowsItsCount();
    void numberingEmptyTable();
    void numberingStopsAtALockedTable();
    void numberingStopsWhenAnotherProgramAddsAStudent();
    void numberingStopsWhenAnotherProgramChangesTheTable_data();
    void numberingStopsWhenAnotherProgramChangesTheTable();
    void numberingStopsAtAPhotoDamagedMeanwhile();
    void gridEditsStartFromTheFile_data();
    void gridEditsStartFromTheFile();
    void lockWaitShowsANoticeThatCancels();
    void lockWaitAtStartUpShowsTheNotice();
    void accessibleTexts_data();
    void accessibleTexts();
    void printOpensPreviewAndReturnsToFirstStudent();
    void secondPrintOnlyAppliesTheCrest();
    void closeDropsAnEditNotLeft();
    void salirEndsTheProgramWhilePreviewOpen();
    void inertControlsChangeNothing();
    void searchBox_data();
    void searchBox();
    void searchBoxClosesAndGivesTheFocusBack();
    void printChosenCards_data();
    void printChosenCards();
    void filterChangeClearsTheMarks();
    void missingPhotosWindow();
};

// Rows of an object name and the rectangle its control has at design scale. formData looks each
// one up by objectName, so renaming a control breaks its row.
void TstFrmMain::formData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("EdIGrado") << "EdIGrado" << QRect(64, 80, 49, 21);
    QTest::newRow("EdIGrupo") << "EdIGrupo" << QRect(64, 112, 49, 21);
    QTest::newRow("DBGrid1") << "DBGrid1" << QRect(168, 72, 649, 433);
    QTest::newRow("BtnSalir") << "BtnSalir" << QRect(40, 216, 75, 25);
    QTest::newRow("BtnImprimir") << "BtnImprimir" << QRect(168, 528, 75, 25);
    QTest::newRow("chBEscudo") << "chBEscudo" << QRect(296, 512, 97, 17);
    QTest::newRow("btnNumerar") << "btnNumerar" << QRect(40, 184, 75, 25);
    QTest::newRow("chBAutomaticSize") << "chBAutomaticSize" << QRect(296, 536, 329, 17);
    QTest::newRow("chBFrontal") << "chBFrontal" << QRect(296, 560, 121, 17);
    QTest::newRow("chBPosterior") << "chBPosterior" << QRect(296, 584, 129, 17);
    QTest::newRow("Memo1") << "Memo1" << QRect(16, 392, 145, 113);
    QTest::newRow("edSede") << "edSede" << QRect(64, 43, 273, 21);
    QTest::newRow("Label3") << "Label3" << QRect(32, 48, 28, 13);
    QTest::newRow("Label1") << "Label1" << QRect(24, 83, 32, 13);
    QTest::newRow("Label2") << "Label2" << QRect(24, 116, 32, 13);
    QTest::newRow("Label6") << "Label6" << QRect(8, 8, 271, 13);
    QTest::newRow("Image1") << "Image1" << QRect(32, 256, 105, 105);
}

void TstFrmMain::formData()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    RunningProgram program(classes());
    auto *control = program.main()->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Besides its place, each listed control must be shown.
    QVERIFY(control->isVisible());
}

void TstFrmMain::startState()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    QCOMPARE(w->windowTitle(), QStringLiteral("Tolvex"));
    QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w->font().pointSize(), 8);
    QCOMPARE(w->Label6->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // At start the focus is in the grade box, no class is chosen (grade 0, empty group) and the
    // grid shows the whole table.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->EdIGrado));
    QVERIFY(w->chBEscudo->isChecked());
    QVERIFY(!w->chBFrontal->isChecked());
    QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1"));
    QCOMPARE(program.namesInGrid(), allNames());
    QCOMPARE(w->CurGrado, 0);
    QVERIFY(w->CurGrupo.isEmpty());

    // Walks the focus chain, which Qt keeps circular, from the grade box until it comes back to
    // it, collecting the names of controls that accept Tab focus.
    QStringList tabOrder;
    QWidget *next = w->EdIGrado;
    do {
        if (next->focusPolicy() & Qt::TabFocus)
            tabOrder << next->objectName();
        next = next->nextInFocusChain();
    } while (next != w->EdIGrado);
    // Unnamed widgets are dropped. Below, only the designed controls are kept in the order met, so
    // extra focusable widgets may sit anywhere, while the designed ones must come in this relative
    // order.
    tabOrder.removeAll(QString());
    const QStringList designed = {"EdIGrado",    "EdIGrupo",     "DBGrid1",    "BtnSalir",
                                  "BtnImprimir", "chBEscudo",    "btnNumerar", "chBAutomaticSize",
                                  "chBFrontal",  "chBPosterior", "Memo1",      "edSede"};
    QStringList ours;
    for (const QString &n : tabOrder) {
        if (designed.contains(n))
            ours << n;
    }
    QCOMPARE(ours, designed);
}

// Run once more by CTest at 144 dots per inch, where the text is 20 pixels high.
void TstFrmMain::scaledToTheTextHeight()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    // The form's 13-pixel text height at this screen's dots per inch, rounded: at 96 the sum is
    // (1248+48)/96 = 13, and at 144 it is (1872+48)/96 = 20.
    const int textHeight = (13 * w->logicalDpiY() + 48) / 96;
    // Rounds v scaled by textHeight/13 to the nearest pixel: at 20, scaled(168) = (3360+6)/13 =
    // 258. At 13, every value comes back unchanged.
    const auto scaled = [textHeight](int v) { return (v * textHeight + 6) / 13; };
    QCOMPARE(w->DBGrid1->geometry(), QRect(scaled(168), scaled(72), scaled(649), scaled(433)));
    QCOMPARE(w->Image1->geometry(), QRect(scaled(32), scaled(256), scaled(105), scaled(105)));
    // The geometry scales while the font keeps its point size.
    QCOMPARE(w->font().pointSize(), 8);
}

void TstFrmMain::gridColumns()
{
    RunningProgram program(classes());
    TDBGrid *grid = program.main()->DBGrid1;
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    // Titles are the field names, in this order.
    QCOMPARE(titles, (QStringList{"NEstudiante", "Situacion", "IdFoto", "DocIdent", "NumMatr", "NumCarnet", "RH"}));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // Each column is wider than 20 and narrower than 300 pixels, is never narrower than its
        // own title, and no column is hidden.
        QVERIFY2(grid->columnWidth(c) > 20 && grid->columnWidth(c) < 300 &&
                     grid->columnWidth(c) >= grid->fontMetrics().horizontalAdvance(titles.at(c)),
                 qPrintable(titles.at(c) + QString::number(grid->columnWidth(c))));
        QVERIFY(!grid->isColumnHidden(c));
    }
    // The name column holds the 40 letters of its field.
    QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('n'))));
    QVERIFY(grid->horizontalHeader()->isVisible());
    QVERIFY(grid->horizontalHeader()->height() >= 13);
    const QImage header = grid->horizontalHeader()->grab().toImage();
    // Counts pixels darker than grey 100 across the first header section. More than 10 shows that
    // the title is really drawn, not just an empty header.
    int dark = 0;
    for (int x = 0; x < grid->horizontalHeader()->sectionSize(0); ++x)
        for (int y = 0; y < header.height(); ++y)
            dark += qGray(header.pixel(x, y)) < 100;
    QVERIFY2(dark > 10, "the first title is drawn");
}

void TstFrmMain::groupBoxUpperCases()
{
    RunningProgram program(classes());
    // The group box upper-cases what is typed: "ab" shows as "AB".
    typeInto(program.main()->EdIGrupo, QStringLiteral("ab"));
    QCOMPARE(program.main()->EdIGrupo->text(), QStringLiteral("AB"));
}

void TstFrmMain::filter_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("gradeValue");
    // Grade text is read as an integer in several forms: "05", " 5", "+5" and "$5" (as
    // hexadecimal) all give 5. The typed group "a" becomes "A" and so leaves out Fabio, whose
    // stored group is "a". "A*" matches every group starting with A, while a lone "*" and "'Q"
    // match only themselves.
    const QStringList fiveA = {"Berta Peña", "Inés Rey"};
    QTest::newRow("5 A") << "5"
                         << "A" << fiveA << 5;
    QTest::newRow("leading zero") << "05"
                                  << "A" << fiveA << 5;
    QTest::newRow("leading space") << " 5"
                                   << "A" << fiveA << 5;
    QTest::newRow("plus sign") << "+5"
                               << "A" << fiveA << 5;
    QTest::newRow("hexadecimal") << "$5"
                                 << "A" << fiveA << 5;
    QTest::newRow("typed lower case matches upper only") << "5"
                                                         << "a" << fiveA << 5;
    QTest::newRow("prefix") << "5"
                            << "A*" << QStringList{"Berta Peña", "Carla Díaz", "Diego Ruiz", "Inés Rey"} << 5;
    QTest::newRow("single asterisk is literal") << "5"
                                                << "*" << QStringList{"Hugo Vera"} << 5;
    QTest::newRow("quote is literal") << "5"
                                      << "'Q" << QStringList{"Gloria Sanz"} << 5;
    QTest::newRow("other grade") << "4"
                                 << "A" << QStringList{"Elena Gil"} << 4;
    QTest::newRow("no such class") << "9"
                                   << "Z" << QStringList{} << 9;
}

void TstFrmMain::filter()
{
    QFETCH(QString, grade);
    QFETCH(QString, group);
    QFETCH(QStringList, names);
    QFETCH(int, gradeValue);
    RunningProgram program(classes());
    BoxCloser boxes;
    // With the group still empty, a grade alone changes nothing; only when both boxes hold text
    // does the view follow.
    typeInto(program.main()->EdIGrado, grade);
    QCOMPARE(program.namesInGrid(), allNames()); // group still empty: nothing changes
    typeInto(program.main()->EdIGrupo, group);
    // A valid entry raises no message box. On failure, the texts of any boxes are listed.
    QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.texts().join('\n')));
    QCOMPARE(program.namesInGrid(), names);
    QCOMPARE(program.main()->CurGrado, gradeValue);
    QCOMPARE(program.main()->CurGrupo, group.toUpper());
    // The current record is the first of the class, or -1 when the class is empty. An empty view
    // also shows no photo.
    QCOMPARE(program.main()->TblEstudiantes->recNo(), names.isEmpty() ? -1 : 0);
    if (names.isEmpty())
        QVERIFY(program.main()->Image1->picture().isEmpty());
}

void TstFrmMain::clearingABoxKeepsTheView()
{
    RunningProgram program(classes());
    typeInto(program.main()->EdIGrado, "5");
    typeInto(program.main()->EdIGrupo, "A");
    // Clearing the group leaves the view on 5 A. A grade typed while the group is empty does not
    // refilter either.
    program.main()->EdIGrupo->clear();
    QCOMPARE(program.namesInGrid(), (QStringList{"Berta Peña", "Inés Rey"}));
    program.main()->EdIGrado->clear();
    typeInto(program.main()->EdIGrado, "4");
    QCOMPARE(program.namesInGrid(), (QStringList{"Berta Peña", "Inés Rey"}));
}

void TstFrmMain::conversionError()
{
    RunningProgram program(classes());
    BoxCloser boxes;
    typeInto(program.main()->EdIGrupo, "A");
    typeInto(program.main()->EdIGrado, "5");
    QCOMPARE(program.namesInGrid(), (QStringList{"Berta Peña", "Inés Rey"}));

    // The grade box already holds "5", so this makes "5x". The message quotes the whole text, and
    // the title is the program name that main() gives the application.
    typeInto(program.main()->EdIGrado, "x");
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("tolvex"));
    QCOMPARE(boxes.boxes().first().text, QStringLiteral("'5x' is not a valid integer value."));
    QCOMPARE(boxes.boxes().first().buttons, QStringList{"OK"});
    // A rejected grade keeps the last valid value, 5, and the class in view.
    QCOMPARE(program.main()->CurGrado, 5);
    QCOMPARE(program.namesInGrid(), (QStringList{"Berta Peña", "Inés Rey"}));

    // Closing the box is no activation: once the box is gone and everything queued
    // meanwhile has run, the message has not come back by itself.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Flushes whatever the box's closing queued, so a message wrongly raised again by it would be
    // counted below.
    drainEvents();
    QCOMPARE(boxes.boxes().size(), 1);

    // It comes back on each activation while the grade is wrong.
    QWidget other;
    // Activating another window and then the main one counts as an activation, and that re-reads
    // the still invalid grade.
    other.show();
    focusComesTo(&other);
    focusComesTo(program.main());
    QCOMPARE(boxes.boxes().size(), 2);
    QCOMPARE(boxes.boxes().last().text, QStringLiteral("'5x' is not a valid integer value."));

    // setText alone triggers the check. A trailing space is rejected though a leading one is not,
    // and 2147483648 is one past the largest int.
    for (const QString grade : {"5 ", "2147483648", "   ", "0x", "+", "5.0"}) {
        boxes.clear();
        program.main()->EdIGrado->setText(grade);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QStringLiteral("'%1' is not a valid integer value.").arg(grade));
    }
    QCOMPARE(program.main()->CurGrado, 5);
}

void TstFrmMain::activation_data()
{
    // 'activates' says whether the main window's activation along that route brings the table back
    // to its first record.
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("activates");
    QTest::newRow("from another window of the program, still open") << "window" << true;
    QTest::newRow("from another window of the program, closed") << "window closed" << true;
    QTest::newRow("our window closed and no window system gives the focus back") << "closed, no focus" << true;
    QTest::newRow("from another program") << "away" << false;
    QTest::newRow("from another program while a window of ours is open") << "window away" << false;
    QTest::newRow("from a message box") << "message box" << false;
    QTest::newRow("from a modal dialog") << "modal" << false;
}

void TstFrmMain::activation()
{
    QFETCH(QString, route);
    QFETCH(bool, activates);
    RunningProgram program(classes());
    BoxCloser boxes;
    typeInto(program.main()->EdIGrado, "5");
    typeInto(program.main()->EdIGrupo, "A");
    // Move off the first record: an activation brings the view back to it.
    program.main()->TblEstudiantes->next();
    QCOMPARE(program.main()->TblEstudiantes->recNo(), 1);

    if (route.startsWith("window")) {
        auto *other = new QWidget;
        other->show();
        focusComesTo(other);
        // The other window is deleted while active, the focus briefly leaves the program, and then
        // the main window gets it back.
        if (route == "window closed") {
            delete other;
            other = nullptr;
            focusLeavesProgram();
        } else if (route == "window away") {
            focusLeavesProgram();
        }
        focusComesTo(program.main());
        delete other;
    } else if (route == "closed, no focus") {
        auto *other = new QWidget;
        other->show();
        focusComesTo(other);
        delete other;
        focusLeavesProgram();
        FormActivation *activation = program.main()->findChild<FormActivation *>();
        QVERIFY(activation);
        activation->otherWindowClosed();
    } else if (route == "away") {
        // Coming back from outside the program does not count.
        focusLeavesProgram();
        focusComesTo(program.main());
    } else if (route == "message box") {
        QMessageBox::information(program.main(), "Aviso", "Hola");
        focusComesTo(program.main());
    } else if (route == "modal") {
        QDialog dialog(program.main());
        QTimer::singleShot(50, &dialog, [&dialog] {
            QWindowSystemInterface::handleWindowActivated(dialog.windowHandle());
            dialog.accept();
        });
        dialog.exec();
        focusComesTo(program.main());
    }
    // QTRY, because an activation's effect may be delivered through the event loop.
    QTRY_COMPARE(program.main()->TblEstudiantes->recNo(), activates ? 0 : 1);
}

void TstFrmMain::photoFollowsTheCurrentStudent()
{
    RunningProgram program(classes());
    // Andrés gets a green photo, and Diego's file is removed so that his identifier names no file.
    program.folder().writePhoto("andres.jpg", Qt::green);
    QFile::remove(program.folder().tables() + "/imagenes/sinfoto.jpg");
    TFrmMain *w = program.main();
    // The first student, Berta, shows a photo that is red in the centre.
    QVERIFY(!w->Image1->picture().isEmpty());
    const QColor red = centreOf(w->Image1);
    QVERIFY2(red.red() > 200 && red.green() < 60, qPrintable(red.name()));

    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_Down);
    QCOMPARE(w->TblEstudiantes->recNo(), 1);
    const QColor green = centreOf(w->Image1);
    QVERIFY2(green.green() > 200 && green.red() < 60, qPrintable(green.name()));

    // Carla's identifier is empty, so the picture is cleared.
    QTest::keyClick(w->DBGrid1, Qt::Key_Down); // no identifier
    QVERIFY(w->Image1->picture().isEmpty());
    QTest::keyClick(w->DBGrid1, Qt::Key_Down); // photo file missing
    QVERIFY(w->Image1->picture().isEmpty());
    // Two rows up is Andrés again, whose photo is shown anew.
    QTest::keyClick(w->DBGrid1, Qt::Key_Up);
    QTest::keyClick(w->DBGrid1, Qt::Key_Up);
    QVERIFY(!w->Image1->picture().isEmpty());
}

void TstFrmMain::photoFileOfTheIdentifier_data()
{
    // An identifier without an extension gets ".jpg" added. One that already ends in ".jpg", in
    // either case, is taken as the file name itself.
    QTest::addColumn<QString>("photoId");
    QTest::addColumn<QString>("file");
    QTest::newRow("no extension") << "bea"
                                  << "bea.jpg";
    QTest::newRow("extension in capitals") << "ANA.JPG"
                                           << "ANA.JPG";
    QTest::newRow("extension as written") << "cid.jpg"
                                          << "cid.jpg";
}

// The photo of an identifier that names its extension is that file, not one with ".jpg"
// added again, which is there too in another colour.
void TstFrmMain::photoFileOfTheIdentifier()
{
    QFETCH(QString, photoId);
    QFETCH(QString, file);
    RunningProgram program({{"Eva", 5, "A", ""}, {"Ana", 5, "A", photoId}});
    // For "bea" the files are bea.jpg (green) and bea.jpg.jpg (blue). For "ANA.JPG" they are
    // ANA.JPG (green) and ANA.JPG.jpg (blue). Green in the centre shows which file was read.
    program.folder().writePhoto(file, Qt::green);
    program.folder().writePhoto(file + ".jpg", Qt::blue);
    TFrmMain *w = program.main();
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_Down);
    QCOMPARE(w->TblEstudiantes->recNo(), 1);
    const QColor shown = centreOf(w->Image1);
    QVERIFY2(shown.green() > 200 && shown.blue() < 60, qPrintable(shown.name()));
}

void TstFrmMain::numbering()
{
    // Three students in different classes, in this order on disk.
    RunningProgram program({{"B", 5, "A", "b"}, {"A", 5, "B", "a"}, {"C", 4, "A", "c"}});
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    // Numbers follow the order of the file, whatever the class, and the records keep their order
    // on disk.
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"1", "2", "3"}));
    QCOMPARE(program.fieldOnDisk("NEstudiante"), (QStringList{"B", "A", "C"}));
    // A second run starts again from 1 rather than going on from 3.
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"1", "2", "3"}));
}

void TstFrmMain::numberingWithAClassInView()
{
    RunningProgram program(classes());
    typeInto(program.main()->EdIGrado, "5");
    typeInto(program.main()->EdIGrupo, "A");
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    QStringList expected;
    // Every record of the table is numbered, all nine, even with 5 A in view, and the view and its
    // filter are put back afterwards.
    for (int i = 1; i <= classes().size(); ++i)
        expected << QString::number(i);
    QCOMPARE(program.fieldOnDisk("NumCarnet"), expected);
    QCOMPARE(program.namesInGrid(), (QStringList{"Berta Peña", "Inés Rey"}));
    QVERIFY(program.main()->TblEstudiantes->filtered());
}

void TstFrmMain::numberingShowsItsCount()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    QStringList seen;
    bool waitCursor = false;
    // Runs in the first turn of the event loop that the numbering gives.
    QTimer::singleShot(0, w, [&] {
        const auto *notice = w->findChild<QLabel *>(QStringLiteral("busyNotice"));
        if (notice && notice->isVisible())
            seen << notice->text();
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    QTest::mouseClick(w->btnNumerar, Qt::LeftButton);
    QCOMPARE(seen, QStringList{QStringLiteral("Numbering 1 of %1").arg(classes().size())});
    QVERIFY(waitCursor);
    // When the numbering ends, the wait cursor is removed and the notice is destroyed, not merely
    // hidden.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("busyNotice")));
    QStringList expected;
    for (int i = 1; i <= classes().size(); ++i)
        expected << QString::number(i);
    QCOMPARE(program.fieldOnDisk("NumCarnet"), expected);
}

void TstFrmMain::numberingEmptyTable()
{
    RunningProgram program({});
    BoxCloser boxes;
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    // An empty table numbers nothing and raises no box, and the filter stays on.
    QVERIFY(boxes.boxes().isEmpty());
    QVERIFY(program.main()->TblEstudiantes->filtered());
    QVERIFY(program.main()->TblEstudiantes->isEmpty());
}

void TstFrmMain::numberingStopsWhenAnotherProgramAddsAStudent()
{
    RunningProgram program({{"B", 5, "A", "b"}, {"D", 5, "B", "d"}, {"F", 4, "A", "f"}});
    BoxCloser boxes;
    TTable *table = program.main()->TblEstudiantes;
    const QString file = program.folder().tables() + "/Estudiantes.DB";
    bool inserted = false;
    // Another program adds a student that sorts first once the walk has numbered the
    // first record, so every record after it moves one row down.
    QObject::connect(table, &TTable::dataEvent, table, [&](DataEvent event, TField *) {
        // Fires once, when the walk moves onto the second record, after the first has had its
        // number.
        if (inserted || event != DataEvent::RecordMoved || table->recNo() != 1)
            return;
        inserted = true;
        // A second store on the same file stands for the other program. The copied first record
        // gets key 0, so the new student "A" sorts before all others, with no card number.
        const auto other = openParadoxStore(file);
        Record first = other->record(0);
        first[other->fieldIndex(QStringLiteral("NumMatr"))] = 0; // the key
        first[other->fieldIndex(QStringLiteral("NEstudiante"))] = QStringLiteral("A");
        first[other->fieldIndex(QStringLiteral("NumCarnet"))] = QVariant();
        other->insert(0, first);
    });
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    QVERIFY(inserted);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes().first().text.contains("Another program added or deleted students"),
             qPrintable(boxes.texts().join('\n')));
    // Nothing was numbered past the change: no number repeats and none is skipped silently.
    QCOMPARE(program.fieldOnDisk("NEstudiante"), (QStringList{"A", "B", "D", "F"}));
    // B, now second on disk, keeps the 1 it got before the change. The walk stops without writing
    // 2, so D and F stay empty.
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"", "1", "", ""}));
    QVERIFY(table->filtered());
    // After the stop the table is back in browsing with its filter on.
    QCOMPARE(table->state(), DataSetState::Browse);
}

void TstFrmMain::numberingStopsWhenAnotherProgramChangesTheTable_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the next student's photo name") << "next";
    QTest::newRow("a student further on") << "further";
    QTest::newRow("the file replaced by a copy") << "replaced";
}

// The table stays open through the numbering: another program's change between two
// records, or a new file put in the table's place, still stops the walk before the
// next number is written, and every number written stays.
void TstFrmMain::numberingStopsWhenAnotherProgramChangesTheTable()
{
    // "next" changes row 1 (D, the record the walk is about to number), "further" changes row 2
    // (F), and "replaced" swaps the file itself.
    QFETCH(QString, change);
    RunningProgram program({{"B", 5, "A", "b"}, {"D", 5, "B", "d"}, {"F", 4, "A", "f"}});
    BoxCloser boxes;
    TTable *table = program.main()->TblEstudiantes;
    const QString file = program.folder().tables() + "/Estudiantes.DB";
    bool changed = false;
    QObject::connect(table, &TTable::dataEvent, table, [&](DataEvent event, TField *) {
        if (changed || event != DataEvent::RecordMoved || table->recNo() != 1)
            return;
        changed = true;
        if (change == QLatin1String("replaced")) {
            // The copy is renamed over the original, so a new file stands at the same path while
            // the program still has the old one open.
            const QString copy = file + QStringLiteral(".new");
            QVERIFY(QFile::copy(file, copy));
            QVERIFY(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()) == 0);
            return;
        }
        const auto other = openParadoxStore(file);
        const int row = change == QLatin1String("next") ? 1 : 2;
        Record record = other->record(row);
        record[other->fieldIndex(QStringLiteral("IdFoto"))] = QStringLiteral("otra");
        other->update(row, record);
    });
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    QVERIFY(changed);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes().first().text.contains("Another program added or deleted students"),
             qPrintable(boxes.texts().join('\n')));
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"1", "", ""}));
    if (change == QLatin1String("next"))
        QCOMPARE(program.fieldOnDisk("IdFoto"), (QStringList{"b", "otra", "f"}));
    else if (change == QLatin1String("further"))
        QCOMPARE(program.fieldOnDisk("IdFoto"), (QStringList{"b", "d", "otra"}));
    QVERIFY(table->filtered());
    QCOMPARE(table->state(), DataSetState::Browse);
}

// Each record's photo is read when the walk reaches it: a photo spoiled after the walk
// began stops the numbering at its student, with the numbers before it written.
void TstFrmMain::numberingStopsAtAPhotoDamagedMeanwhile()
{
    // Every student has a photo, and each is written before the walk starts.
    RunningProgram program({{"B", 5, "A", "b"}, {"D", 5, "B", "d"}, {"F", 4, "A", "f"}});
    program.folder().writePhoto(QStringLiteral("b.jpg"), Qt::red);
    program.folder().writePhoto(QStringLiteral("d.jpg"), Qt::green);
    program.folder().writePhoto(QStringLiteral("f.jpg"), Qt::blue);
    BoxCloser boxes;
    TTable *table = program.main()->TblEstudiantes;
    bool damaged = false;
    QObject::connect(table, &TTable::dataEvent, table, [&](DataEvent event, TField *) {
        if (damaged || event != DataEvent::RecordMoved || table->recNo() != 1)
            return;
        damaged = true;
        // Once the walk reaches D, F's photo is overwritten with bytes that are not a picture.
        program.folder().writeFile(QStringLiteral("imagenes/f.jpg"), QByteArray("\xFF\xD8 not a picture"));
    });
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    QVERIFY(damaged);
    QCOMPARE(boxes.boxes().size(), 1);
    // B and D are numbered before the walk reads F's photo, fails and stops with one box.
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"1", "2", ""}));
}

void TstFrmMain::gridEditsStartFromTheFile_data()
{
    // "delete" removes Berta, above Fabio in view; "insert" adds "Ana Mora" with key 0, so she
    // sorts first; "change" sets Fabio's photo to "otra". With F2 the editor starts from the text
    // in the file and End then "x" appends to it: "fabiox", "otrax". Plain typing replaces the
    // text: "qrs".
    QTest::addColumn<QString>("other"); // what another copy of the program does first
    QTest::addColumn<bool>("f2");       // the editor opened with F2, else by typing
    QTest::addColumn<QString>("written");
    QTest::newRow("another copy deleted a student above, then typing") << "delete" << false << "qrs";
    QTest::newRow("another copy added a student above, then F2") << "insert" << true << "fabiox";
    QTest::newRow("another copy changed the photo, then F2") << "change" << true << "otrax";
}

// The operator has a class in view while another copy of the program changes the
// register: the photo typed goes, whole, to the student the operator chose.
void TstFrmMain::gridEditsStartFromTheFile()
{
    QFETCH(QString, other);
    QFETCH(bool, f2);
    QFETCH(QString, written);
    RunningProgram program({{"Berta Peña", 5, "A", "berta"},
                            {"Elena Gil", 4, "A", "elena"},
                            {"Fabio León", 5, "A", "fabio"},
                            {"Inés Rey", 5, "A", "ines"}});
    TFrmMain *w = program.main();
    typeInto(w->EdIGrado, "5");
    typeInto(w->EdIGrupo, "A");
    QCOMPARE(program.namesInGrid(), (QStringList{"Berta Peña", "Fabio León", "Inés Rey"}));
    w->DBGrid1->setFocus();
    // Row 1, column 2 is Fabio's IdFoto in the 5 A view (Berta, Fabio, Inés).
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 2));
    QCOMPARE(w->TblEstudiantes->fieldText("NEstudiante"), QStringLiteral("Fabio León"));

    // A second store on the same file plays the other copy of the program. rowOf finds a student
    // by name, because the other copy's change moves rows.
    const auto copy = openParadoxStore(program.folder().tables() + "/Estudiantes.DB");
    const int name = copy->fieldIndex(QStringLiteral("NEstudiante"));
    const int photo = copy->fieldIndex(QStringLiteral("IdFoto"));
    const auto rowOf = [&](const QString &student) {
        for (int row = 0; row < copy->rowCount(); ++row)
            if (copy->value(row, name).toString() == student)
                return row;
        return -1;
    };
    if (other == "delete") {
        copy->remove(rowOf(QStringLiteral("Berta Peña")));
    } else if (other == "insert") {
        Record first = copy->record(0);
        first[copy->fieldIndex(QStringLiteral("NumMatr"))] = 0; // the key: sorts first
        first[name] = QStringLiteral("Ana Mora");
        copy->insert(0, first);
    } else {
        Record fabio = copy->record(rowOf(QStringLiteral("Fabio León")));
        fabio[photo] = QStringLiteral("otra");
        copy->update(rowOf(QStringLiteral("Fabio León")), fabio);
    }
    if (f2) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        typeAtFocus("x");
    } else {
        typeAtFocus("qrs");
    }
    // After the other copy's change, the record under edit is still Fabio and the grid row still
    // matches it.
    QCOMPARE(w->TblEstudiantes->fieldText("NEstudiante"), QStringLiteral("Fabio León"));
    QCOMPARE(w->DBGrid1->currentIndex().row(), w->TblEstudiantes->recNo());
    // Return ends the edit, and moving up leaves the row, which writes it to the file.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(w->DBGrid1, Qt::Key_Up);
    // Rows are looked up by name on disk. Inés keeping "ines" shows that the text did not land on
    // the row next to Fabio.
    const QStringList names = program.fieldOnDisk("NEstudiante");
    QCOMPARE(program.fieldOnDisk("IdFoto").at(names.indexOf("Fabio León")), written);
    QCOMPARE(program.fieldOnDisk("IdFoto").at(names.indexOf("Inés Rey")), QStringLiteral("ines"));
}

void TstFrmMain::numberingStopsAtALockedTable()
{
    RunningProgram program({{"B", 5, "A", "b"}, {"A", 5, "B", "a"}});
    BoxCloser boxes;
    // Another program reads the table under a shared lock for the whole numbering, so
    // this program may read but not write (-o: the lock goes with flock itself).
    QProcess holder;
    // -s takes a shared lock. With -o the lock stays with flock itself rather than passing to
    // sleep, so killing the holder below frees the file even though sleep may go on.
    holder.start("flock", {"-s", "-o", program.folder().tables() + "/Estudiantes.DB", "sleep", "60"});
    QVERIFY(holder.waitForStarted());
    // Waits until the lock can be seen from outside before clicking, so the click meets a locked
    // file.
    QTRY_VERIFY2(lockedByAnother(program.folder().tables() + "/Estudiantes.DB"), "the holder never took its lock");
    QTest::mouseClick(program.main()->btnNumerar, Qt::LeftButton);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes().first().text.contains("locked by another user"), qPrintable(boxes.texts().join('\n')));
    // The loop stopped at the first record, which keeps its new number in editing.
    TTable *table = program.main()->TblEstudiantes;
    // The walk stopped at the first record: its new number 1 is only in memory, the file is
    // untouched, and the filter was not put back.
    QCOMPARE(table->state(), DataSetState::Edit);
    QCOMPARE(table->fieldByName("NumCarnet")->asString(), QStringLiteral("1"));
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"", ""}));
    QVERIFY(!table->filtered());

    holder.kill();
    holder.waitForFinished();
    // Once the lock is gone, leaving the record writes the kept 1.
    table->next();
    QCOMPARE(program.fieldOnDisk("NumCarnet"), (QStringList{"1", ""}));
}

void TstFrmMain::lockWaitShowsANoticeThatCancels()
{
    RunningProgram program({{"B", 5, "A", "b"}, {"A", 5, "B", "a"}});
    BoxCloser boxes;
    TFrmMain *w = program.main();
    QProcess holder;
    holder.start("flock", {"-s", "-o", program.folder().tables() + "/Estudiantes.DB", "sleep", "60"});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY2(lockedByAnother(program.folder().tables() + "/Estudiantes.DB"), "the holder never took its lock");
    w->DBGrid1->setFocus();
    // The photo identifier of the first row: the typed "nueva" opens the editor, and Return hands
    // its text to the field.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 2));
    typeAtFocus("nueva");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();

    // Watched from inside the wait, whose rounds run the timers.
    QElapsedTimer clock;
    // Filled in by the poll inside the wait and checked after the write returns.
    qint64 noticeAt = -1;
    bool waitCursor = false;
    bool inputDropped = false;
    QString noticeText;
    // No timer runs inside the wait: no handler starts on the table halfway a write.
    int ticks = 0;
    // ticks counts the 5 ms ticker's timeouts, and ticksInWait keeps the count when the notice is
    // found. The ticker starts just before the Down, so 0 shows that no timer ran from then on.
    int ticksInWait = -1;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    QObject watch;
    pollByPostedEvents(&watch, [&] {
        // The notice is recognised as any visible top-level window with a button named "cancel".
        QWidget *notice = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->findChild<QPushButton *>("cancel"))
                notice = top;
        }
        // The cursor is sampled in each round of the poll, before the notice shows too.
        if (QApplication::overrideCursor())
            waitCursor = QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (!notice)
            return false;
        noticeAt = clock.elapsed();
        ticksInWait = ticks;
        const QString before = w->EdIGrado->text();
        // A key typed during the wait must not reach the grade box: its text stays as it was.
        QTest::keyClick(w->EdIGrado, '7');
        inputDropped = w->EdIGrado->text() == before;
        noticeText = notice->findChild<QLabel *>()->text();
        // Cancel ends the wait and makes the write fail with the lock message.
        QTest::mouseClick(notice->findChild<QPushButton *>("cancel"), Qt::LeftButton);
        return true;
    });
    ticker.start(5);
    clock.start();
    // Leaving the row writes the record, which waits on the lock held by the holder.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // writes the record: waits for the lock
    const qint64 waited = clock.elapsed();
    // The notice waits half a second before it shows; Cancel ends the wait well before the
    // lock's own ten-second limit. Neither bound is one that a loaded machine can break.
    QVERIFY2(noticeAt >= 450, qPrintable(QString::number(noticeAt)));
    QVERIFY(waitCursor);
    QVERIFY(inputDropped);
    QCOMPARE(ticksInWait, 0);
    QCOMPARE(noticeText, QString::fromUtf8("Esperando a que otro programa libere la tabla\u2026"));
    QVERIFY2(waited >= noticeAt && waited < 10000, qPrintable(QString::number(waited)));
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.boxes().first().text.contains("locked by another user"), qPrintable(boxes.texts().join('\n')));
    QVERIFY(!QApplication::overrideCursor());
    // After the cancel the record stays in editing on the first row, so the typed text is not
    // lost.
    QCOMPARE(w->TblEstudiantes->state(), DataSetState::Edit);
    QCOMPARE(w->TblEstudiantes->recNo(), 0);
    holder.kill();
    holder.waitForFinished();
}

// Before any window of the program is shown, the notice is the one sign that it waits.
void TstFrmMain::lockWaitAtStartUpShowsTheNotice()
{
    // The tables are written, and the current directory is set to them before the program's forms
    // are built. It is restored below.
    SchoolFolder folder;
    folder.writeComplete(classes());
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(folder.tables());
    QProcess holder;
    // An exclusive lock this time (-x), so the program cannot even read the table while it starts.
    holder.start("flock", {"-x", "-o", folder.tables() + "/Estudiantes.DB", "sleep", "60"});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY2(lockedByAnother(folder.tables() + "/Estudiantes.DB"), "the holder never took its lock");
    QElapsedTimer clock;
    qint64 noticeAt = -1;
    QObject watch;
    // The poll runs from the lock wait's posted events inside the ProgramForms constructor, before
    // any window of the program exists.
    pollByPostedEvents(&watch, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *cancel = top->findChild<QPushButton *>("cancel"); cancel && top->isVisible()) {
                noticeAt = clock.elapsed();
                QTest::mouseClick(cancel, Qt::LeftButton);
                return true;
            }
        }
        return false;
    });
    clock.start();
    QString failure;
    try {
        // Building the forms opens the table. After the cancel, opening throws the Exception whose
        // message is checked below.
        ProgramForms forms;
    } catch (const Exception &e) {
        failure = e.message();
    }
    const qint64 waited = clock.elapsed();
    // The directory and the holder are put back before any check, because a failing QVERIFY
    // returns from the test at once.
    QDir::setCurrent(previousDir);
    holder.kill();
    holder.waitForFinished();
    QVERIFY2(noticeAt >= 450, qPrintable(QString::number(noticeAt)));
    QVERIFY2(waited >= noticeAt && waited < 10000, qPrintable(QString::number(waited)));
    QVERIFY2(failure.contains("locked by another user"), qPrintable(failure));
}

void TstFrmMain::accessibleTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("grade box") << "EdIGrado"
                               << "Grado";
    QTest::newRow("group box") << "EdIGrupo"
                               << "Grupo";
    QTest::newRow("campus box") << "edSede"
                                << "Sede";
    QTest::newRow("button") << "BtnImprimir"
                            << "Imprimir";
    QTest::newRow("check box") << "chBEscudo"
                               << "Imprimir escudo";
    QTest::newRow("label") << "Label6"
                           << "Este programa debe ubicarse en la carpeta con las tablas";
    QTest::newRow("grid") << "DBGrid1"
                          << "Estudiantes";
    QTest::newRow("photo") << "Image1"
                           << "Foto";
}

void TstFrmMain::accessibleTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    RunningProgram program(classes());
    // Each control's accessible name is what assistive tools read for it.
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(program.main()->findChild<QWidget *>(name));
    QVERIFY(control);
    QCOMPARE(control->text(QAccessible::Name), accessibleName);
    // The crest box starts checked, and that state is reported too.
    if (name == "chBEscudo")
        QVERIFY(control->state().checked);
    if (name == "DBGrid1") {
        // The grid answers as an accessible table: seven columns, cells holding the field text,
        // and the field names as column descriptions.
        QAccessibleTableInterface *table = control->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Berta Peña"));
        QCOMPARE(table->columnDescription(0), QStringLiteral("NEstudiante"));
    }
}

void TstFrmMain::printOpensPreviewAndReturnsToFirstStudent()
{
    RunningProgram program(classes());
    typeInto(program.main()->EdIGrado, "5");
    typeInto(program.main()->EdIGrupo, "A");
    // The callback is set up before the click because the click does not return while the preview
    // is open.
    ReportPreviewer *report = program.reporte()->QuickRep1Preview;
    bool sawPreview = false;
    bool maximised = false;
    int lastRowDuringPreview = -2;
    whenPreviewReady(report, [&] {
        sawPreview = true;
        maximised = report->previewWindow()->isMaximized();
        lastRowDuringPreview = program.main()->TblEstudiantes->recNo();
        // Escape closes the preview, which lets the print click return.
        QTest::keyClick(report->previewWindow(), Qt::Key_Escape);
    });
    QTest::mouseClick(program.main()->BtnImprimir, Qt::LeftButton);
    QVERIFY(sawPreview);
    QVERIFY(maximised);
    // 5 A has two students, so the walk over the cards ends on record 1.
    QCOMPARE(lastRowDuringPreview, 1); // the walk ended on the last student of the class
    QVERIFY(!report->previewOpen());
    // The next activation brings the view back to the first student.
    focusComesTo(program.main());
    QCOMPARE(program.main()->TblEstudiantes->recNo(), 0);
}

void TstFrmMain::secondPrintOnlyAppliesTheCrest()
{
    RunningProgram program(classes());
    ReportPreviewer *report = program.reporte()->QuickRep1Preview;
    int previewsSeen = 0;
    bool crestBefore = false;
    bool crestAfter = true;
    whenPreviewReady(report, [&] {
        // Read inside the open preview: the crest follows the checked box.
        crestBefore = program.reporte()->QRImage1->isEnabled();
        program.main()->chBEscudo->setChecked(false);
        // With the preview already open, a second print makes no new window. It only applies the
        // box's new state to the open report.
        QTest::mouseClick(program.main()->BtnImprimir, Qt::LeftButton); // returns at once
        previewsSeen = int(QApplication::topLevelWidgets().count(report->previewWindow()));
        crestAfter = program.reporte()->QRImage1->isEnabled();
        // Closing the preview ends the first click's wait.
        report->previewWindow()->close();
    });
    QTest::mouseClick(program.main()->BtnImprimir, Qt::LeftButton);
    QCOMPARE(previewsSeen, 1);
    QVERIFY(crestBefore);
    QVERIFY(!crestAfter);
    QVERIFY(!report->previewOpen());
}

void TstFrmMain::closeDropsAnEditNotLeft()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    w->DBGrid1->setFocus();
    // Row 0, column 2 is Berta's photo identifier, "berta" on disk.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(0, 2));
    typeAtFocus("nuevo");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor hands its text over through the queue
    QCOMPARE(w->TblEstudiantes->fieldByName("IdFoto")->asString(), QStringLiteral("nuevo"));
    // Closing the window while the record is still in editing drops the change: the file keeps
    // "berta".
    w->close();
    QCOMPARE(program.fieldOnDisk("IdFoto").first(), QStringLiteral("berta"));
}

void TstFrmMain::salirEndsTheProgramWhilePreviewOpen()
{
    RunningProgram program(classes());
    ReportPreviewer *report = program.reporte()->QuickRep1Preview;
    bool clicked = false;
    whenPreviewReady(report, [&] {
        clicked = true;
        // Clicked from inside the preview, while the print click still waits on it.
        QTest::mouseClick(program.main()->BtnSalir, Qt::LeftButton);
    });
    // The click handler waits for the preview; closing the main window ends that wait.
    QTest::mouseClick(program.main()->BtnImprimir, Qt::LeftButton);
    QVERIFY(clicked);
    // The program ended: the main window is hidden and the table closed.
    QVERIFY(!program.main()->isVisible());
    QVERIFY(!program.main()->TblEstudiantes->active());
}

void TstFrmMain::inertControlsChangeNothing()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    const QStringList before = program.namesInGrid();
    // The three boxes start unchecked, and a click checks each one. Neither they nor typing in the
    // memo changes the view or the current record.
    for (QCheckBox *box : {w->chBAutomaticSize, w->chBFrontal, w->chBPosterior}) {
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
    }
    typeInto(w->Memo1, "notas");
    QCOMPARE(program.namesInGrid(), before);
    QCOMPARE(w->TblEstudiantes->recNo(), 0);
}

void TstFrmMain::searchBox_data()
{
    QTest::addColumn<QString>("typed");
    // Keys are Qt key codes, and a negative code means the same key with Shift.
    QTest::addColumn<QList<int>>("keys"); // pressed after typing; Shift+F3 as -Qt::Key_F3
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("status");
    // 5 A in view: Berta Peña, Inés Rey and Ana Peña.
    QTest::newRow("accents and case do not count") << "INES" << QList<int>{} << "Inés Rey"
                                                   << "";
    // Searching starts at the current record itself: "pena" finds Berta, already current, since
    // accents and case are ignored.
    QTest::newRow("at the current record") << "pena" << QList<int>{} << "Berta Peña"
                                           << "";
    // Return goes on from Berta to the next match in view, Ana Peña.
    QTest::newRow("enter goes on") << "peña" << QList<int>{Qt::Key_Return} << "Ana Peña"
                                   << "";
    // From Berta, F3 goes to Ana, and a second F3 wraps round to Berta.
    QTest::newRow("F3 wraps round") << "peña" << QList<int>{Qt::Key_F3, Qt::Key_F3} << "Berta Peña"
                                    << "";
    // Shift+F3 from Berta goes back round to the last match, Ana.
    QTest::newRow("shift F3 goes back round") << "peña" << QList<int>{-Qt::Key_F3} << "Ana Peña"
                                              << "";
    QTest::newRow("identity document") << "7007" << QList<int>{} << "Ana Peña"
                                       << "";
    // The Muñoz students are in 5 B and 4 A, so the current record stays and the status names
    // their classes.
    QTest::newRow("in other classes") << "munoz" << QList<int>{} << "Berta Peña"
                                      << "Not in this class; it is in 5 B, 4 A";
    QTest::newRow("nowhere") << "zzz" << QList<int>{Qt::Key_Return} << "Berta Peña"
                             << "Not in the register";
}

// Ctrl+F, a text and keys in the box, as the operator types them; the filter stays.
void TstFrmMain::searchBox()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, current);
    QFETCH(QString, status);
    // The fifth field of Ana Peña's entry is her identity document, which the search also matches.
    QVector<Student> students = classes();
    students.append(
        {QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QStringLiteral("ana"), QStringLiteral("7007")});
    students.append({QStringLiteral("Rosa Muñoz"), 4, QStringLiteral("A"), QStringLiteral("rosa")});
    RunningProgram program(students);
    // Inés gets a photo, so finding her also has to change the photo shown.
    program.folder().writePhoto("ines.jpg", Qt::blue);
    TFrmMain *w = program.main();
    typeInto(w->EdIGrado, "5");
    typeInto(w->EdIGrupo, "A");
    w->DBGrid1->setFocus();
    // Ctrl+F in the grid opens the box and moves the focus to its edit.
    QTest::keyClick(w->DBGrid1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->searchBox() && w->searchBox()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->searchBox()->edit());
    // Letters beyond ASCII go as key events carrying their text, as a keyboard layout
    // with them sends them.
    for (const QChar c : typed) {
        // Key_unknown with the letter as text, so that letters like "ñ" arrive as typed text.
        QTest::sendKeyEvent(QTest::Press, w->searchBox()->edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w->searchBox()->edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    for (const int key : keys)
        QTest::keyClick(w->searchBox()->edit(), Qt::Key(std::abs(key)), key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(w->TblEstudiantes->fieldText("NEstudiante"), current);
    QCOMPARE(w->searchBox()->status(), status);
    // Searching never changes the filter, and the grid row follows the record found.
    QCOMPARE(program.namesInGrid(), QStringList({"Berta Peña", "Inés Rey", "Ana Peña"}));
    QCOMPARE(w->DBGrid1->currentIndex().row(), w->TblEstudiantes->recNo());
    // The photo's accessible description names the file shown, here Inés's.
    if (current == QStringLiteral("Inés Rey"))
        QVERIFY2(w->Image1->accessibleDescription().endsWith(QStringLiteral("ines.jpg")),
                 qPrintable(w->Image1->accessibleDescription()));
}

void TstFrmMain::searchBoxClosesAndGivesTheFocusBack()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    const QRect before = w->DBGrid1->geometry();
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->searchBox()->isVisible());
    // Over the grid's top edge, moving no control.
    QVERIFY(w->searchBox()->geometry().intersects(before));
    // The box overlaps the grid and starts above its top edge, while the grid keeps its place.
    QVERIFY(w->searchBox()->geometry().top() < before.top());
    QCOMPARE(w->DBGrid1->geometry(), before);
    QTest::keyClick(w->searchBox()->edit(), Qt::Key_Escape);
    QVERIFY(!w->searchBox()->isVisible());
    // Escape hides the box and gives the focus back to the grid.
    QCOMPARE(QApplication::focusWidget(), w->DBGrid1);
    // Opened again, the box selects what it held, ready to be typed over.
    QTest::keyClick(w->DBGrid1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->searchBox()->isVisible());
}

namespace {

// The student names on the laid-out cards, page by page.
QList<QStringList> namesOnCards(const PageModel &pages)
{
    // Each band placed on a page is one card, and its QRDBText7 item is joined line by line into
    // one name.
    QList<QStringList> names;
    for (const ReportPage &page : pages.pages) {
        QStringList onPage;
        for (const PlacedBand &card : page.bands)
            onPage << card.item<PlacedText>(QStringLiteral("QRDBText7"))->lines.join(QLatin1Char(' '));
        names << onPage;
    }
    return names;
}

void clickRow(TFrmMain *w, int row, Qt::KeyboardModifiers modifiers)
{
    // Clicks the centre of the row's first cell. Ctrl marks rows, while a plain click only moves
    // the current record.
    TDBGrid *grid = w->DBGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      grid->visualRect(grid->model()->index(row, 0)).center());
}

} // namespace

void TstFrmMain::printChosenCards_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<QStringList>>("cards");
    // 5 A in view: Berta Peña, Inés Rey, Ana Peña, Luz Mar; marked: Luz and Berta, current:
    // Inés.
    QTest::newRow("marked, in view order") << "printMarkedAction" << QList<QStringList>{{"Berta Peña", "Luz Mar"}};
    QTest::newRow("this card") << "printCurrentAction" << QList<QStringList>{{"Inés Rey"}};
}

// Marks by Ctrl+click, then a print action of the grid's context menu: the preview holds
// only those cards, the walk moving the grid's record.
void TstFrmMain::printChosenCards()
{
    QFETCH(QString, action);
    QFETCH(QList<QStringList>, cards);
    // The two extra students make the 5 A view Berta, Inés, Ana Peña and Luz Mar, rows 0 to 3.
    QVector<Student> students = classes();
    students.append({QStringLiteral("Ana Peña"), 5, QStringLiteral("A"), QStringLiteral("ana")});
    students.append({QStringLiteral("Luz Mar"), 5, QStringLiteral("A"), QStringLiteral("luz")});
    RunningProgram program(students);
    TFrmMain *w = program.main();
    typeInto(w->EdIGrado, "5");
    typeInto(w->EdIGrupo, "A");
    // Ctrl-clicks mark rows 3 and 0. The plain click then makes Inés current and leaves the marks
    // as they are.
    clickRow(w, 3, Qt::ControlModifier);
    clickRow(w, 0, Qt::ControlModifier);
    clickRow(w, 1, Qt::NoModifier);
    QCOMPARE(w->DBGrid1->markedRows(), QList<int>({0, 3}));
    QCOMPARE(w->TblEstudiantes->recNo(), 1);

    ReportPreviewer *report = program.reporte()->QuickRep1Preview;
    QList<QStringList> previewed;
    whenPreviewReady(report, [&] {
        previewed = namesOnCards(*static_cast<TQRPreview *>(report->previewWindow())->pages());
        QTest::keyClick(report->previewWindow(), Qt::Key_Escape);
    });
    // The menu opens on the current cell from the keyboard; its item is chosen there.
    QStringList menuItems;
    // The single shot fires inside the menu's own event loop. It records the items, closes the
    // menu and triggers the action found by its object name.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                menuItems << a->text();
        menu->close();
        w->findChild<QAction *>(action)->trigger();
    });
    w->DBGrid1->setFocus();
    // Shift+F10 opens the context menu from the keyboard.
    QTest::keyClick(w->DBGrid1, Qt::Key_F10, Qt::ShiftModifier);
    // QTRY, because the action runs the print from inside the event loop.
    QTRY_VERIFY(!previewed.isEmpty());
    QTRY_VERIFY(!report->previewOpen());
    QCOMPARE(menuItems, QStringList({"Imprimir este carné", "Imprimir carnés seleccionados", "Buscar estudiante…",
                                     "Estudiantes sin foto…", "Importar fotos de la clase…"}));
    QCOMPARE(previewed, cards);
    // The report prints the view again next time, and the marks stay for it.
    QCOMPARE(program.reporte()->QuickRep1->dataSet(), w->TblEstudiantes);
    // The report's data set is the table again after a chosen print, and the marks remain.
    QCOMPARE(w->DBGrid1->markedRows(), QList<int>({0, 3}));
}

void TstFrmMain::filterChangeClearsTheMarks()
{
    RunningProgram program(classes());
    TFrmMain *w = program.main();
    typeInto(w->EdIGrado, "5");
    typeInto(w->EdIGrupo, "A");
    // One marked row enables printing the marked cards.
    clickRow(w, 1, Qt::ControlModifier);
    QVERIFY(w->printMarkedAction()->isEnabled());
    focusLeavesProgram();
    focusComesTo(w); // the same class again
    // An activation that keeps the same class keeps the marks. Changing the class clears them and
    // disables the action.
    QCOMPARE(w->DBGrid1->markedRows(), QList<int>{1});
    typeInto(w->EdIGrupo, "B");
    QCOMPARE(w->DBGrid1->markedRows(), QList<int>{});
    QVERIFY(!w->printMarkedAction()->isEnabled());
}

void TstFrmMain::missingPhotosWindow()
{
    RunningProgram program(classes());
    // Diego's photo file is removed so that he is listed as missing.
    QFile::remove(program.folder().tables() + "/imagenes/sinfoto.jpg");
    TFrmMain *w = program.main();
    // Class 5 A1 holds only Carla, whose identifier is empty.
    w->showClass("5", "A1");
    w->missingPhotosAction()->trigger();
    QTRY_VERIFY(w->missingPhotosWindow() && w->missingPhotosWindow()->isVisible());
    QCOMPARE(w->missingPhotosWindow()->table()->rowCount(), 1);
    QCOMPARE(w->missingPhotosWindow()->table()->item(0, 0)->text(), QStringLiteral("Carla Díaz"));
    w->missingPhotosWindow()->close();

    // The boxes are cleared and the filter turned off, so the list covers the whole table.
    w->showClass("", "");
    w->TblEstudiantes->setFiltered(false);
    w->missingPhotosAction()->trigger();
    MissingPhotosWindow *list = w->missingPhotosWindow();
    QTRY_VERIFY(list && list->isVisible());
    QStringList names;
    for (int row = 0; row < list->table()->rowCount(); ++row)
        names << list->table()->item(row, 0)->text() + " | " + list->table()->item(row, 5)->text();
    QCOMPARE(names,
             QStringList({"Carla Díaz | IdFoto is empty", "Diego Ruiz | the file imagenes/sinfoto.jpg is missing"}));

    // A double click makes the student the current record.
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // Clicks need the list's window to be on screen, so the test waits for it first.
    QTableWidget *table = list->table();
    const QPoint cell = table->visualItemRect(table->item(1, 0)).center();
    // A double click as the window system delivers it: a click, then the second press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    // Row 1 is Diego, and double-clicking it makes him the table's current record.
    QCOMPARE(w->TblEstudiantes->fieldText("NEstudiante"), QStringLiteral("Diego Ruiz"));

    list->copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), list->csv());
    // The CSV uses semicolons with a header row, and an empty IdFoto becomes an empty field.
    QVERIFY(list->csv().startsWith("NEstudiante;DocIdent;IGrado;IGrupo;IdFoto;motivo\nCarla Díaz;1000;5;A1;;"));
    const QString saved = program.folder().root() + "/sin-foto.csv";
    list->saveCsv(saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file holds exactly the CSV text as UTF-8.
    QCOMPARE(QString::fromUtf8(file.readAll()), list->csv());
    // Saving into a folder that does not exist throws the program's Exception.
    QVERIFY_THROWS_EXCEPTION(Exception, list->saveCsv(program.folder().root() + "/no/such/folder/x.csv"));
}

int main(int argc, char **argv)
{
    // The application's title comes from the name the program was started under.
    int appArgc = 1;
    // The application gets a fixed one-word argv, and its name shows as the title of message boxes
    // ("tolvex"). The real argc and argv go to qExec for the test options. The name is a char
    // array because argv needs writable char pointers.
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    CatchingTest<TstFrmMain> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmmain.moc"
