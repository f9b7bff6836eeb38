#include "main.h"

#include "reporte.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "base/notification.h"
#include "base/strtoint.h"
#include "base/winpath.h"
#include "controls/busynotice.h"
#include "controls/formactivation.h"
#include "controls/paintpacer.h"
#include "controls/reportpreviewer.h"
#include "controls/workarea.h"
#include "db/filtercondition.h"
#include "db/paradox/paradoxstore.h"
#include "db/tdatasource.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"
#include "report/tqrimage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLocale>
#include <QShowEvent>
#include <QSignalBlocker>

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

const char *const tableName = "Estudiantes.DB";
const char *const photoFolder = ".\\imagenes\\";

} // namespace

TFrmMain::TFrmMain(QWidget *parent) : QWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(factoryInstalled);
    setupUi(this);
    move(property("designedPos").toPoint());
    scaleToTextHeight();
    Image1->setEmptyDescription(noPhotoText());

    m_activation = new FormActivation(this);
    connect(m_activation, &FormActivation::activated, this, [this] { FormActivate(this); });

    // The table and its data source come last, so every control, the photo box
    // included, exists when the table opens and the first photo is loaded.
    bindTable();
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
    connect(DSEstudiantes, &TDataSource::dataChange, this, [this](QObject *sender, TField *field) {
        Notification::receive([&] { DSEstudiantesDataChange(sender, field); });
    });

    DBGrid1->setDataSource(DSEstudiantes);
    DBGrid1->setColumns(DBGrid1->property("columns").toStringList(),
                        DBGrid1->property("editableColumns").toStringList());

    TblEstudiantes->open();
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
// stop whatever moved the table (start-up, the numbering, the card walk).
void TFrmMain::DSEstudiantesDataChange(QObject *, TField *)
{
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
// day; otherwise the window is moved into the work area, once now and once more when
// the window system has put its frame around it.
void TFrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    keepInWorkArea(this);
    QMetaObject::invokeMethod(
        this, [this] { keepInWorkArea(this); }, Qt::QueuedConnection);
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

QStringList TFrmMain::filesRead() const
{
    const QString table = QString::fromLatin1(tableName);
    const QString base = table.left(table.lastIndexOf(QLatin1Char('.')));
    QStringList files{resolveWindowsPath(table), resolveWindowsPath(base + QStringLiteral(".PX")),
                      resolveWindowsPath(base + QStringLiteral(".MB"))};
    const QDir photos(resolveWindowsPath(QString::fromLatin1(photoFolder)));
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
    CurGrado = gradeNumber;
    CurGrupo = group;
    TblEstudiantes->setFilter(allOf(
        {fieldEqualsNumber(QStringLiteral("IGrado"), CurGrado), fieldEqualsText(QStringLiteral("IGrupo"), CurGrupo)}));
    TblEstudiantes->setFiltered(true);
}

void TFrmMain::numberCards()
{
    TblEstudiantes->setFiltered(false);
    // The window shows the count and takes no input until the walk ends; the grid and
    // the photo follow the walk at the pace of the notice's event handling.
    BusyNotice notice(this, {DBGrid1, Image1});
    const QLocale locale;
    const QString total = locale.toString(TblEstudiantes->recordCount());
    TblEstudiantes->first();
    // A student added or deleted by another program moves the rows under the walk: the
    // numbers would skip or repeat, so the walk stops and says so.
    const int changesBefore = TblEstudiantes->externalChanges();
    qint32 counter = 1;
    while (!TblEstudiantes->eof()) {
        notice.show(tr("Numbering %1 of %2").arg(locale.toString(counter), total));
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

void TFrmMain::showPhoto()
{
    QString id = TblEstudiantes->fieldByName(QStringLiteral("idFoto"))->asString();
    if (id.isEmpty()) {
        Image1->clear();
        return;
    }
    if (!id.toLower().contains(QLatin1String(".jpg")))
        id += QLatin1String(".jpg");
    const QString path = QLatin1String(photoFolder) + id;
    try {
        Image1->setPictureFromFile(path);
    } catch (const EFOpenError &) {
        Image1->clear();
    }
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
