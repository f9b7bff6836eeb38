#include "reporte.h"

#include "apptrace.h"
#include "cardfonts.h"
#include "main.h"
#include "photonames.h"

#include "base/exception.h"
#include "base/winpath.h"
#include "controls/dbgrid.h"
#include "controls/reportpreviewer.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"
#include "inifiles/tinifile.h"
#include "report/barcodeelement.h"
#include "report/photoelement.h"
#include "report/tqrimage.h"
#include "report/tqrshape.h"
#include "report/tquickrep.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

TFrmReporte *FrmReporte = nullptr;

namespace {

const char *const cardLayout = ":/reporte/card-layout.json";
// A school's own card layout in the tables' folder replaces the built-in one.
const char *const schoolLayoutFile = "carnet.json";
// The printer calibration may move the cards this far at most, in millimetres: on the
// sheet, and on a card printer's CR80 card, which leaves far less room.
constexpr double MaxShiftMm = 20.0;
constexpr double MaxCardShiftMm = 5.0;
const char *const crestFile = "..\\..\\images\\ESCUDONUEVO.jpg";
const char *const signatureFile = "firmaRectora.jpg";
const char *const settingsFile = ".\\tolvex.ini";
const char *const settingsSection = "ACTION";
// The built-in layout's photo frame and codes, off until the settings switch them on; a
// school's own layout may have them too.
const char *const photoElementName = "QRFoto";
const char *const photoFrameName = "QRShape1";
const char *const qrCodeName = "QRCodigoQR";
const char *const code128Name = "QRCodigo128";
const char *const defaultCodeField = "DocIdent";

// A switch of the settings file: on only when written as one of these words.
bool switchedOn(const QString &written)
{
    const QString word = written.trimmed().toLower();
    return word == QLatin1String("1") || word == QLatin1String("si") || word == QString::fromUtf8("sí") ||
           word == QLatin1String("true");
}

// The side of the page that a shift moves the cards towards: x is the horizontal one.
enum class Side { Left, Top, Right, Bottom };

Distance sideOf(const PageSides &sides, Side side)
{
    switch (side) {
    case Side::Left:
        return sides.left;
    case Side::Top:
        return sides.top;
    case Side::Right:
        return sides.right;
    case Side::Bottom:
        break;
    }
    return sides.bottom;
}

QString millimetres(Distance d)
{
    return QLocale().toString(d.mm(), 'f', 1);
}

// The school's own layout when the tables' folder holds one, else the built-in card. Any
// entry of that name is the school's (a pipe or a dangling link too): one that cannot be
// read stops the start with its name, never prints the built-in card instead.
QString layoutFile()
{
    const QFileInfo own(resolveWindowsPath(QString::fromLatin1(schoolLayoutFile)));
    if (own.exists() || own.isSymLink())
        return own.filePath();
    qCInfo(appTrace) << "no" << schoolLayoutFile << "in the tables' folder: the built-in card layout";
    return QString::fromLatin1(cardLayout);
}

} // namespace

// The card layout is compiled into this library; a static library's resources are
// registered by hand.
static void registerCardLayout()
{
    Q_INIT_RESOURCE(report);
}

TFrmReporte::TFrmReporte(QWidget *owner) : QWidget(owner)
{
    registerCardLayout();
    setObjectName(QStringLiteral("FrmReporte"));
    setWindowTitle(QStringLiteral("FrmReporte"));

    QuickRep1 = new TQuickRep(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    registerCardFonts();
    const QString layout = layoutFile();
    // Bound first, so that the layout's field elements are checked against the table.
    QuickRep1->setDataSet(FrmMain->TblEstudiantes);
    // The main window's grid follows every walk of the cards on screen; assistive tools
    // hear of it at the walk's pace.
    connect(QuickRep1, &TQuickRep::walkStarted, FrmMain->DBGrid1, &TDBGrid::beginWalk);
    connect(QuickRep1, &TQuickRep::walkFinished, FrmMain->DBGrid1, &TDBGrid::endWalk);
    loadLayout(layout);
    QuickRep1->setTitleSource(&TFrmReporte::cardSheetTitle);
    QuickRep1Preview = new ReportPreviewer(QuickRep1, this);
    QuickRep1Preview->setFitNotice([this](const QList<RegionMisfit> &misfits) { return fitNotice(misfits); });
    QRImage1 = pictureElement(layout, QStringLiteral("QRImage1"));
    QRImage2 = pictureElement(layout, QStringLiteral("QRImage2"));

    loadPictures();
    readSettings();
    applyCardOptions();
    QuickRep1Preview->setPlacementNotice(
        [this](const PageSides &pastPaper, const PageSides &pastPrintable, const QString &printer) {
            QStringList notices{calibrationNotice(pastPaper, pastPrintable, printer), photoNotice()};
            notices.removeAll(QString());
            return notices.join(QLatin1Char(' '));
        });
}

TFrmReporte::~TFrmReporte()
{
    if (FrmReporte == this)
        FrmReporte = nullptr;
}

QStringList TFrmReporte::filesRead() const
{
    return {resolveWindowsPath(QString::fromLatin1(crestFile)), resolveWindowsPath(QString::fromLatin1(signatureFile)),
            resolveWindowsPath(QString::fromLatin1(settingsFile))};
}

// A layout file that cannot be read stops the start, saying which file and why.
void TFrmReporte::loadLayout(const QString &layout)
{
    try {
        QuickRep1->loadLayout(layout, this);
    } catch (const EFOpenError &failure) {
        throw EFOpenError(tr("Cannot read the card layout %1: %2").arg(layout, failure.reason()), failure.reason());
    }
}

TQRImage *TFrmReporte::pictureElement(const QString &layout, const QString &name) const
{
    TQRImage *image = QuickRep1->element<TQRImage>(name);
    if (!image)
        throw EReportError(tr("The report layout %1 is not valid: it has no picture element %2").arg(layout, name));
    return image;
}

void TFrmReporte::loadPictures()
{
    QRImage1->picture().loadFromFile(QString::fromLatin1(crestFile));
    QRImage2->picture().loadFromFile(QString::fromLatin1(signatureFile));
}

void TFrmReporte::readSettings()
{
    const TIniFile ini(QString::fromLatin1(settingsFile));
    const QString section = QString::fromLatin1(settingsSection);
    anio = ini.readString(section, QStringLiteral("anio"), QString());
    fechaVencimiento = ini.readString(section, QStringLiteral("fechaVencimiento"), QString());
    colegio = ini.readString(section, QStringLiteral("colegio"), QStringLiteral("Nombre del colegio"));
    rector = ini.readString(section, QStringLiteral("rector"), QStringLiteral("Nombre del rector"));
    cargo = ini.readString(section, QStringLiteral("cargo"), QStringLiteral("RECTOR"));
    telefono = ini.readString(section, QStringLiteral("telefono"), QString());
    direccion = ini.readString(section, QStringLiteral("direccion"), QString());
    direccion2 = ini.readString(section, QStringLiteral("direccion2"), QString());
    correo = ini.readString(section, QStringLiteral("correo"), QString());

    PageSetup sheet = QuickRep1->pageSetup();
    sheet.shiftX = shiftSetting(ini, QStringLiteral("desplazamientoX"), MaxShiftMm);
    sheet.shiftY = shiftSetting(ini, QStringLiteral("desplazamientoY"), MaxShiftMm);
    const PageSetup card = CardPaper::cr80(CardPaper::Sides::Both,
                                           shiftSetting(ini, QStringLiteral("desplazamientoTarjetaX"), MaxCardShiftMm),
                                           shiftSetting(ini, QStringLiteral("desplazamientoTarjetaY"), MaxCardShiftMm));
    offerPapers(sheet, card, paperSetting(ini));
    readCardOptions(ini);
}

// The papers and sides the preview offers, in the order of CardPaper::Paper and Sides.
void TFrmReporte::offerPapers(const PageSetup &sheet, const PageSetup &card, CardPaper::Paper chosen)
{
    const QString front = CardPaper::frontRegion();
    const QString back = CardPaper::backRegion();
    QuickRep1Preview->setChoices(
        {{tr("Letter sheet (5 cards)"), sheet}, {tr("CR80 card (85.6 × 54 mm)"), card}},
        {{tr("Both sides"), {front, back}}, {tr("Front only"), {front}}, {tr("Back only"), {back}}});
    choosePaper(chosen);
}

void TFrmReporte::choosePaper(CardPaper::Paper paper, CardPaper::Sides sides)
{
    QuickRep1Preview->choose(int(paper), int(sides));
}

CardPaper::Paper TFrmReporte::paper() const
{
    return CardPaper::Paper(QuickRep1Preview->paperChosen());
}

// papel=carta (the default, also for no key or an empty value) or papel=cr80.
CardPaper::Paper TFrmReporte::paperSetting(const TIniFile &ini)
{
    const QString written =
        ini.readString(QString::fromLatin1(settingsSection), QStringLiteral("papel"), QString()).trimmed();
    CardPaper::Paper paper = CardPaper::Paper::Sheet;
    if (!written.isEmpty() && !CardPaper::paperOf(written, &paper))
        throw EConvertError(tr("papel=%1 in tolvex.ini is not a paper: carta or cr80").arg(written));
    return paper;
}

// The three keys are checked at the start, whether or not the layout prints what they
// switch on: a mistake shows before the first print run rather than in it.
void TFrmReporte::readCardOptions(const TIniFile &ini)
{
    const QString section = QString::fromLatin1(settingsSection);
    fotoEnCarnet = switchedOn(ini.readString(section, QStringLiteral("fotoEnCarnet"), QString()));

    const QString code = ini.readString(section, QStringLiteral("codigo"), QString()).trimmed();
    if (code.isEmpty() || code.compare(QLatin1String("ninguno"), Qt::CaseInsensitive) == 0)
        codigo = CardCode::None;
    else if (code.compare(QLatin1String("qr"), Qt::CaseInsensitive) == 0)
        codigo = CardCode::Qr;
    else if (code.compare(QLatin1String("code128"), Qt::CaseInsensitive) == 0)
        codigo = CardCode::Code128;
    else
        throw EConvertError(tr("codigo=%1 in tolvex.ini is not qr, code128 or ninguno").arg(code));

    codigoCampo =
        ini.readString(section, QStringLiteral("codigoCampo"), QString::fromLatin1(defaultCodeField)).trimmed();
    const TDataSet *table = QuickRep1->dataSet();
    if (table && !table->hasField(codigoCampo))
        throw EConvertError(
            tr("codigoCampo=%1 in tolvex.ini is not a field of the table %2").arg(codigoCampo, table->objectName()));
}

void TFrmReporte::applyCardOptions()
{
    for (PhotoElement *photo : QuickRep1->band()->findChildren<PhotoElement *>(Qt::FindDirectChildrenOnly))
        photo->setNameRule(&PhotoNames::pathOf);
    if (auto *photo = QuickRep1->element<PhotoElement>(QLatin1String(photoElementName))) {
        photo->setEnabled(fotoEnCarnet);
        // The frame's outline is drawn over the photo: its white fill would hide it.
        if (auto *frame = QuickRep1->element<TQRShape>(QLatin1String(photoFrameName)); frame && fotoEnCarnet)
            frame->setBrushColor(Qt::transparent);
    }
    const struct {
        const char *name;
        CardCode code;
    } codes[] = {{qrCodeName, CardCode::Qr}, {code128Name, CardCode::Code128}};
    for (const auto &c : codes) {
        if (auto *element = QuickRep1->element<BarcodeElement>(QLatin1String(c.name))) {
            element->setEnabled(codigo == c.code);
            element->setDataField(codigoCampo);
        }
    }
}

QString TFrmReporte::photoNotice() const
{
    int missing = 0;
    for (const PhotoElement *photo : QuickRep1->band()->findChildren<PhotoElement *>(Qt::FindDirectChildrenOnly))
        if (photo->isEnabled())
            missing = std::max(missing, photo->missingInRun());
    if (missing == 0)
        return QString();
    return tr("%n card(s) went without the student's photo (no IdFoto, no such file in imagenes, or not a picture): "
              "their frame is left white.",
              nullptr, missing);
}

// A calibration in millimetres, "1,5" or "1.5"; no key or an empty value is no shift.
Distance TFrmReporte::shiftSetting(const TIniFile &ini, const QString &key, double maxMm)
{
    const QString written = ini.readString(QString::fromLatin1(settingsSection), key, QString()).trimmed();
    if (written.isEmpty())
        return Distance();
    bool ok = false;
    const double mm = QString(written).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(mm) || std::abs(mm) > maxMm)
        throw EConvertError(tr("%1=%2 in tolvex.ini is not a shift in millimetres between -%3 and %3")
                                .arg(key, written, QLocale().toString(maxMm, 'g', 6)));
    return Distance::mm(mm);
}

void TFrmReporte::QRLabel5Print(QObject *, QString &value)
{
    value = colegio;
}

void TFrmReporte::QRLabel7Print(QObject *, QString &value)
{
    value = FrmMain->edSede->text();
}

void TFrmReporte::QRLabel12Print(QObject *, QString &value)
{
    value = anio;
}

void TFrmReporte::QRLabel18Print(QObject *, QString &value)
{
    value = rector;
}

void TFrmReporte::QRLabel19Print(QObject *, QString &value)
{
    value = cargo;
}

void TFrmReporte::QRLabel20Print(QObject *, QString &value)
{
    value = QStringLiteral("Fecha de vencimiento: ") + fechaVencimiento;
}

// A school's settings file from before the contact keys has no telefono: the line then
// prints nothing rather than a dangling "al teléfono".
void TFrmReporte::QRLabel15Print(QObject *, QString &value)
{
    value = telefono.isEmpty() ? QString() : QStringLiteral("al teléfono ") + telefono;
}

void TFrmReporte::QRLabel16Print(QObject *, QString &value)
{
    value = direccion;
}

void TFrmReporte::QRLabel1Print(QObject *, QString &value)
{
    value = direccion2;
}

void TFrmReporte::QRLabel17Print(QObject *, QString &value)
{
    value = correo;
}

QString TFrmReporte::calibrationNotice(const PageSides &pastPaper, const PageSides &pastPrintable,
                                       const QString &printer) const
{
    const PageSetup setup = QuickRep1->pageSetup();
    struct Shift {
        const char *key;
        Distance by;
        Side towards;
    };
    // The pages of a card's sides move by the card printer's own calibration.
    const bool card = !setup.regions.isEmpty();
    const Shift shifts[] = {
        {card ? "desplazamientoTarjetaX" : "desplazamientoX", setup.shiftX,
         setup.shiftX < Distance() ? Side::Left : Side::Right},
        {card ? "desplazamientoTarjetaY" : "desplazamientoY", setup.shiftY,
         setup.shiftY < Distance() ? Side::Top : Side::Bottom},
    };
    const QLocale locale;
    QStringList sentences;
    for (const Shift &shift : shifts) {
        if (shift.by == Distance())
            continue;
        const QString key = QString::fromLatin1(shift.key);
        const QString value = locale.toString(shift.by.mm(), 'g', 6);
        QString side;
        switch (shift.towards) {
        case Side::Left:
            side = tr("left", "side of the page");
            break;
        case Side::Top:
            side = tr("top", "side of the page");
            break;
        case Side::Right:
            side = tr("right", "side of the page");
            break;
        case Side::Bottom:
            side = tr("bottom", "side of the page");
            break;
        }
        const Distance offPaper = sideOf(pastPaper, shift.towards);
        const Distance offPrintable = sideOf(pastPrintable, shift.towards);
        if (offPaper > Distance())
            sentences << tr("%1=%2 in tolvex.ini puts part of a card %3 mm past the %4 edge of the page.")
                             .arg(key, value, millimetres(offPaper), side);
        else if (offPrintable > Distance())
            sentences << tr("%1=%2 in tolvex.ini puts part of a card %3 mm into the %4 margin that the printer %5 "
                            "cannot print on.")
                             .arg(key, value, millimetres(offPrintable), side, printer);
    }
    if (sentences.isEmpty())
        return QString();
    sentences << tr("The cards are printed as set.");
    return sentences.join(QLatin1Char(' '));
}

QString TFrmReporte::fitNotice(const QList<RegionMisfit> &misfits) const
{
    const PageSetup setup = QuickRep1->pageSetup();
    const QLocale locale;
    QStringList sentences;
    for (const RegionMisfit &misfit : misfits) {
        const QString side = misfit.region == CardPaper::frontRegion() ? tr("front", "side of the card")
                                                                       : tr("back", "side of the card");
        sentences << tr("The card's %1 is %2 × %3 mm and does not fit on the %4 × %5 mm card; what fits on the card "
                        "is printed.")
                         .arg(side, millimetres(misfit.width), millimetres(misfit.height),
                              locale.toString(setup.pageWidth().mm(), 'g', 6),
                              locale.toString(setup.pageHeight().mm(), 'g', 6));
    }
    return sentences.join(QLatin1Char(' '));
}

QString TFrmReporte::cardSheetTitle()
{
    const QString grade = FrmMain->EdIGrado->text().trimmed();
    const QString group = FrmMain->EdIGrupo->text().trimmed();
    if (grade.isEmpty() || group.isEmpty())
        return QStringLiteral("Carnés");
    return QStringLiteral("Carnés %1 %2").arg(grade, group);
}
