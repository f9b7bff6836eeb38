#include "main.h"

#include "classphotoswindow.h"
#include "missingphotos.h"
#include "missingphotoswindow.h"
#include "photodrop.h"
#include "photonames.h"
#include "reporte.h"
#include "searchbox.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "base/notification.h"
#include "base/strtoint.h"
#include "base/winpath.h"
#include "controls/busynotice.h"
#include "controls/clientfit.h"
#include "controls/dbgrid.h"
#include "controls/formactivation.h"
#include "controls/paintpacer.h"
#include "controls/reportpreviewer.h"
#include "controls/workarea.h"
#include "db/chosenrecords.h"
#include "db/filtercondition.h"
#include "db/paradox/paradoxstore.h"
#include "db/tdatasource.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"
#include "report/tqrimage.h"
#include "report/tquickrep.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

TFrmMain *FrmMain = nullptr;

namespace {

// The window was designed at 96 pixels per inch, where its font is 13 pixels high.
constexpr int designedTextHeight = 13;
constexpr int designedDpi = 96;

// Assistive tools see the main window as an application's frame.
QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    if (className == QLatin1String("TFrmMain") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

// What a screen reader hears of the photo box when the student has no photo.
QString noPhotoText()
{
    return QLocale().language() == QLocale::Spanish ? QStringLiteral("sin foto") : QStringLiteral("no photo");
}

// Labels take the width of their text, as the old desktop's labels did by default, check
// boxes the width of their box and caption and buttons of their caption: at a scale whose
// font is wider than the designed one no letter is cut. Controls only grow, so where the
// text fits (the designed font at 100 %) every control keeps its designed place and size.
void widenToTheirTexts(QWidget *client)
{
    for (QWidget *control : client->findChildren<QWidget *>()) {
        int needed = 0;
        if (const auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap())
            needed = label->fontMetrics().horizontalAdvance(label->text()) + label->contentsMargins().left() +
                     label->contentsMargins().right();
        else if (const auto *box = qobject_cast<QCheckBox *>(control))
            needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                     box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                     box->fontMetrics().horizontalAdvance(box->text());
        else if (const auto *button = qobject_cast<QPushButton *>(control))
            needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) +
                     2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        if (needed > control->width())
            control->resize(needed, control->height());
    }
}

const char *const tableName = "Estudiantes.DB";

} // namespace

TFrmMain::TFrmMain(QWidget *parent, Use use) : QWidget(parent), m_use(use)
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(factoryInstalled);
    setupUi(this);
    move(property("designedPos").toPoint());
    scaleToTextHeight();
    widenToTheirTexts(client);
    // On a screen too small for the window at the scale of the day the grid gives up
    // room, so that the print command and its choices stay in sight without scrolling.
    auto *fit = new ClientFit(clientScroll, DBGrid1);
    connect(fit, &ClientFit::fitted, this, [this] {
        if (m_search)
            placeSearchBox();
    });
    Image1->setEmptyDescription(noPhotoText());
    // Ctrl+P presses "Imprimir", as in any desktop program; the caption stays as designed.
    BtnImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    m_activation = new FormActivation(this);
    connect(m_activation, &FormActivation::activated, this, [this] { FormActivate(this); });

    // The table and its data source come last, so every control, the photo box
    // included, exists when the table opens and the first photo is loaded.
    bindTable();
    createActions();
    new PhotoDrop(TblEstudiantes, DBGrid1, Image1, this);
    // The first control of the tab order has the focus when the window first shows.
    EdIGrado->setFocus();
}

TFrmMain::~TFrmMain()
{
    if (FrmMain == this)
        FrmMain = nullptr;
}

void TFrmMain::scaleToTextHeight()
{
    const int textHeight = (designedTextHeight * logicalDpiY() + designedDpi / 2) / designedDpi;
    if (textHeight == designedTextHeight)
        return;
    const auto scaled = [textHeight](int v) { return (v * textHeight + designedTextHeight / 2) / designedTextHeight; };
    for (QWidget *control : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect g = control->geometry();
        control->setGeometry(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height()));
    }
    client->setMinimumSize(scaled(client->minimumWidth()), scaled(client->minimumHeight()));
}

void TFrmMain::bindTable()
{
    TblEstudiantes = new TTable(this);
    TblEstudiantes->setObjectName(QStringLiteral("TblEstudiantes"));
    TblEstudiantes->setTableName(QString::fromLatin1(tableName));
    TblEstudiantes->setStoreFactory(openParadoxStore);

    DSEstudiantes = new TDataSource(this);
    DSEstudiantes->setObjectName(QStringLiteral("DSEstudiantes"));
    DSEstudiantes->setDataSet(TblEstudiantes);
    DSEstudiantes->setAutoEdit(true);
    DBGrid1->setColumns(DBGrid1->property("columns").toStringList(),
                        DBGrid1->property("editableColumns").toStringList());
    // A window nobody sees neither follows the table nor loads its photos.
    if (m_use == Use::Window) {
        connect(DSEstudiantes, &TDataSource::dataChange, this, [this](QObject *sender, TField *field) {
            Notification::receive([&] { DSEstudiantesDataChange(sender, field); });
        });
        DBGrid1->setDataSource(DSEstudiantes);
    }

    TblEstudiantes->open();
}

// What is not in the designed window is reached by shortcuts and the grid's context
// menu: no control of the form moves for it.
void TFrmMain::createActions()
{
    m_findAction = new QAction(QStringLiteral("Buscar estudiante…"), this);
    m_findAction->setObjectName(QStringLiteral("findAction"));
    m_findAction->setShortcut(QKeySequence::Find);
    m_findAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_findAction, &QAction::triggered, this, &TFrmMain::openSearch);
    addAction(m_findAction);

    m_missingPhotosAction = new QAction(QStringLiteral("Estudiantes sin foto…"), this);
    m_missingPhotosAction->setObjectName(QStringLiteral("missingPhotosAction"));
    connect(m_missingPhotosAction, &QAction::triggered, this,
            [this] { ExceptionGuard::guard([this] { showMissingPhotos(); }); });
    buildGridMenu();
}

// The grid's context menu: the cards of the current or the marked students, the search
// and the list of students without a photo.
void TFrmMain::buildGridMenu()
{
    m_printCurrentAction = new QAction(QStringLiteral("Imprimir este carné"), this);
    m_printCurrentAction->setObjectName(QStringLiteral("printCurrentAction"));
    // The preview waits in its own event loop: it opens once the menu has closed.
    connect(
        m_printCurrentAction, &QAction::triggered, this,
        [this] {
            if (TblEstudiantes->recNo() >= 0)
                printChosen({TblEstudiantes->recNo()});
        },
        Qt::QueuedConnection);
    m_printMarkedAction = new QAction(QStringLiteral("Imprimir carnés seleccionados"), this);
    m_printMarkedAction->setObjectName(QStringLiteral("printMarkedAction"));
    m_printMarkedAction->setEnabled(false);
    connect(
        m_printMarkedAction, &QAction::triggered, this, [this] { printChosen(DBGrid1->markedRows()); },
        Qt::QueuedConnection);
    connect(DBGrid1, &TDBGrid::marksChanged, this,
            [this] { m_printMarkedAction->setEnabled(!DBGrid1->markedRows().isEmpty()); });
    // The pictures of photo day go to the class in view: there is one once a grade and a
    // group have been applied.
    m_importPhotosAction = new QAction(QStringLiteral("Importar fotos de la clase…"), this);
    m_importPhotosAction->setObjectName(QStringLiteral("importPhotosAction"));
    m_importPhotosAction->setEnabled(false);
    connect(
        m_importPhotosAction, &QAction::triggered, this,
        [this] { ExceptionGuard::guard([&] { importClassPhotos(); }); }, Qt::QueuedConnection);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto *beforeImport = new QAction(this);
    beforeImport->setSeparator(true);
    DBGrid1->addActions({m_printCurrentAction, m_printMarkedAction, separator, m_findAction, m_missingPhotosAction,
                         beforeImport, m_importPhotosAction});
}

void TFrmMain::printChosen(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    ExceptionGuard::guard([&] { withChosenCards(rows, [this] { printCards(); }); });
}

// The list is of the view as it is now; a window still open from before is replaced.
void TFrmMain::showMissingPhotos()
{
    auto *window = new MissingPhotosWindow(MissingPhotos::find(*TblEstudiantes), this);
    window->setWindowFlag(Qt::Window);
    if (m_missingPhotos)
        m_missingPhotos->close();
    m_missingPhotos = window;
    connect(window, &MissingPhotosWindow::studentChosen, this, &TFrmMain::goToStudent);
    window->show();
}

// The student of the list becomes the current record: at the row of the view the list
// was made from, or, when the view has changed since, wherever the view shows the
// student's document.
void TFrmMain::goToStudent(const MissingPhoto &student)
{
    ExceptionGuard::guard([&] {
        const int document = TblEstudiantes->fieldByName(QStringLiteral("DocIdent"))->index();
        const int name = TblEstudiantes->fieldByName(QStringLiteral("NEstudiante"))->index();
        const auto isStudent = [&](int row) {
            return TblEstudiantes->displayText(row, document) == student.document &&
                   TblEstudiantes->displayText(row, name) == student.name;
        };
        int row = student.row < TblEstudiantes->recordCount() && isStudent(student.row) ? student.row : -1;
        for (int r = 0; row < 0 && r < TblEstudiantes->recordCount(); ++r) {
            if (isStudent(r))
                row = r;
        }
        if (row >= 0)
            TblEstudiantes->moveTo(row);
    });
}

void TFrmMain::openSearch()
{
    if (!m_search) {
        m_search = new SearchBox(TblEstudiantes, client);
        connect(m_search, &SearchBox::resized, this, &TFrmMain::placeSearchBox);
    }
    m_search->open();
}

// The box lies over the top edge of the grid, at its right end, where the window has
// no control above the grid.
void TFrmMain::placeSearchBox()
{
    const QRect grid = DBGrid1->geometry();
    const QSize size = m_search->sizeHint();
    const int width = std::min(size.width(), grid.width());
    m_search->setGeometry(grid.right() + 1 - width, grid.top() - size.height() / 2 - 2, width, size.height());
}

void TFrmMain::FormActivate(QObject *sender)
{
    ExceptionGuard::guard([&] { applyFilter(sender); });
}

void TFrmMain::FormCloseQuery(QObject *, bool &canClose)
{
    canClose = true;
}

void TFrmMain::EdIGradoChange()
{
    ExceptionGuard::guard([&] { applyFilter(sender()); });
}

void TFrmMain::BtnSalirClick()
{
    close();
}

void TFrmMain::BtnImprimirClick()
{
    ExceptionGuard::guard([&] { printCards(); });
}

void TFrmMain::btnNumerarClick()
{
    ExceptionGuard::guard([&] { numberCards(); });
}

// Photo failures other than a file that cannot be opened are not caught here: they
// stop whatever moved the table (start-up, the numbering, the card walk). A value typed
// into another field of the record leaves its photo as it is.
void TFrmMain::DSEstudiantesDataChange(QObject *, TField *field)
{
    if (field && field->fieldName().compare(QLatin1String("idFoto"), Qt::CaseInsensitive) != 0)
        return;
    if (m_numbering) {
        const QString path = currentPhotoPath();
        if (TblEstudiantes->recNo() == m_photoRow && path == m_photoPath)
            return;
        m_photoRow = TblEstudiantes->recNo();
        m_photoPath = path;
    }
    showPhoto();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // The preview goes with the program, and the print handler waiting for it returns.
    if (FrmReporte && FrmReporte->QuickRep1Preview->previewOpen())
        FrmReporte->QuickRep1Preview->previewWindow()->close();
    // An edit whose row was not left is dropped, not written.
    TblEstudiantes->close();
    QCoreApplication::quit();
}

// The designed place is kept where the window fits on the screen at the scale of the
// day; otherwise the window is moved into the work area, once now and again from its
// first exposure until the window manager's frame (the title bar) is known: the window
// system tells the frame's size only once the window manager has put it around the
// window, and on a busy machine that may come after the exposure.
void TFrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_designedPlace)
        m_designedPlace = pos();
    keepInWorkArea(this, *m_designedPlace);
    windowHandle()->installEventFilter(this);
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        auto *frameWatch = new QTimer(this);
        QDeadlineTimer deadline(3000);
        // Until the frame is told there is nothing new to place the window by.
        connect(frameWatch, &QTimer::timeout, this, [this, frameWatch, deadline] {
            const bool told = frameTold(this);
            if (told)
                keepInWorkArea(this, *m_designedPlace);
            if (told || deadline.hasExpired())
                frameWatch->deleteLater();
        });
        keepInWorkArea(this, *m_designedPlace);
        frameWatch->start(50);
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmMain::showClass(const QString &grade, const QString &group)
{
    {
        const QSignalBlocker gradeBox(EdIGrado);
        const QSignalBlocker groupBox(EdIGrupo);
        EdIGrado->setText(grade);
        EdIGrupo->setText(group);
    }
    applyFilter(this);
}

void TFrmMain::applyCrestChoice()
{
    FrmReporte->QRImage1->setEnabled(chBEscudo->isChecked());
}

QList<int> TFrmMain::rowsWithDocuments(const QStringList &documents, QStringList &missing) const
{
    const int field = TblEstudiantes->fieldByName(QStringLiteral("DocIdent"))->index();
    QList<int> rows;
    QStringList found;
    for (int row = 0; row < TblEstudiantes->recordCount(); ++row) {
        const QString document = TblEstudiantes->displayText(row, field).trimmed();
        if (!documents.contains(document))
            continue;
        rows.append(row);
        found.append(document);
    }
    missing.clear();
    for (const QString &document : documents) {
        if (!found.contains(document))
            missing.append(document);
    }
    return rows;
}

void TFrmMain::withChosenCards(const QList<int> &rows, const std::function<void()> &work)
{
    TQuickRep *report = FrmReporte->QuickRep1;
    ChosenRecords chosen(TblEstudiantes, rows);
    report->setDataSet(&chosen);
    const auto restore = qScopeGuard([this, report] { report->setDataSet(TblEstudiantes); });
    work();
}

QStringList TFrmMain::filesRead() const
{
    const QString table = QString::fromLatin1(tableName);
    const QString base = table.left(table.lastIndexOf(QLatin1Char('.')));
    QStringList files{resolveWindowsPath(table), resolveWindowsPath(base + QStringLiteral(".PX")),
                      resolveWindowsPath(base + QStringLiteral(".MB"))};
    const QDir photos(resolveWindowsPath(PhotoNames::folder()));
    for (const QString &photo : photos.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.append(photos.filePath(photo));
    return files;
}

void TFrmMain::applyFilter(QObject *)
{
    const QString grade = EdIGrado->text();
    if (grade.isEmpty())
        return;
    const QString group = EdIGrupo->text();
    if (group.isEmpty())
        return;
    const qint32 gradeNumber = strToInt(grade);
    // Marks belong to the class they were made in.
    if (gradeNumber != CurGrado || group != CurGrupo || !TblEstudiantes->filtered())
        DBGrid1->clearMarks();
    CurGrado = gradeNumber;
    CurGrupo = group;
    // A filtered view takes the new condition at once; the switch is needed only the
    // first time, and turning it on again would read and narrow the register twice.
    TblEstudiantes->setFilter(allOf(
        {fieldEqualsNumber(QStringLiteral("IGrado"), CurGrado), fieldEqualsText(QStringLiteral("IGrupo"), CurGrupo)}));
    if (!TblEstudiantes->filtered())
        TblEstudiantes->setFiltered(true);
    m_importPhotosAction->setEnabled(true);
}

void TFrmMain::numberCards()
{
    TblEstudiantes->setFiltered(false);
    // The window shows the count and takes no input until the walk ends; the grid and
    // the photo follow the walk at the pace of the notice's event handling.
    BusyNotice notice(this, {DBGrid1, Image1});
    DBGrid1->beginWalk();
    const auto walked = qScopeGuard([this] { DBGrid1->endWalk(); });
    TblEstudiantes->beginWriteRun();
    m_numbering = true;
    m_photoRow = -1;
    const auto written = qScopeGuard([this] {
        m_numbering = false;
        TblEstudiantes->endWriteRun();
    });
    const QLocale locale;
    const QString total = locale.toString(TblEstudiantes->recordCount());
    const QString numbering = tr("Numbering %1 of %2");
    TblEstudiantes->first();
    // A student added or deleted by another program moves the rows under the walk: the
    // numbers would skip or repeat, so the walk stops and says so.
    const int changesBefore = TblEstudiantes->externalChanges();
    qint32 counter = 1;
    while (!TblEstudiantes->eof()) {
        notice.show(numbering.arg(locale.toString(counter), total));
        TblEstudiantes->edit();
        if (TblEstudiantes->externalChanges() != changesBefore) {
            TblEstudiantes->cancel();
            TblEstudiantes->setFiltered(true);
            throw EDatabaseError(tr("Another program added or deleted students while the cards were numbered; "
                                    "the numbering stopped at card %1. Press \"Numerar\" again to number them all")
                                     .arg(counter));
        }
        TblEstudiantes->fieldByName(QStringLiteral("numCarnet"))->setAsInteger(counter);
        TblEstudiantes->next();
        ++counter;
    }
    TblEstudiantes->setFiltered(true);
}

QString TFrmMain::currentPhotoPath() const
{
    return PhotoNames::pathOf(TblEstudiantes->fieldByName(QStringLiteral("idFoto"))->asString());
}

void TFrmMain::showPhoto()
{
    const QString path = currentPhotoPath();
    if (path.isEmpty()) {
        Image1->clear();
        return;
    }
    try {
        Image1->setPictureFromFile(path);
    } catch (const EFOpenError &) {
        Image1->clear();
    }
}

void TFrmMain::importClassPhotos()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Folder of the class's pictures"));
    if (folder.isEmpty())
        return;
    ClassPhotosWindow window(*TblEstudiantes, QStringLiteral("%1 %2").arg(CurGrado).arg(CurGrupo), folder, this);
    window.exec();
}

void TFrmMain::printCards()
{
    applyCrestChoice();
    ReportPreviewer *report = FrmReporte->QuickRep1Preview;
    if (report->previewOpen())
        return;
    QEventLoop wait;
    connect(report, &ReportPreviewer::previewClosed, &wait, &QEventLoop::quit);
    connect(report, &ReportPreviewer::previewClosed, m_activation, &FormActivation::otherWindowClosed,
            Qt::SingleShotConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, &wait, &QEventLoop::quit);
    {
        // The grid follows the walk of the layout, behind the preview: ten repaints a
        // second show it moving.
        const PaintPacer pacer({DBGrid1}, 100);
        report->preview();
    }
    if (report->previewOpen())
        wait.exec();
}
