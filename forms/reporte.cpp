#include "reporte.h"

#include "main.h"

#include "controls/reportpreviewer.h"
#include "db/ttable.h"
#include "graphics/tpicture.h"
#include "inifiles/tinifile.h"
#include "report/tqrimage.h"
#include "report/tquickrep.h"

TFrmReporte *FrmReporte = nullptr;

namespace {

const char *const cardLayout = ":/reporte/card-layout.json";
const char *const crestFile = "..\\..\\images\\ESCUDONUEVO.jpg";
const char *const signatureFile = "firmaRectora.jpg";
const char *const settingsFile = ".\\tolvex.ini";
const char *const settingsSection = "ACTION";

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
    QuickRep1->loadLayout(QString::fromLatin1(cardLayout), this);
    QuickRep1->setDataSet(FrmMain->TblEstudiantes);
    QuickRep1->setTitleSource(&TFrmReporte::cardSheetTitle);
    QuickRep1Preview = new ReportPreviewer(QuickRep1, this);
    QRImage1 = QuickRep1->element<TQRImage>(QStringLiteral("QRImage1"));
    QRImage2 = QuickRep1->element<TQRImage>(QStringLiteral("QRImage2"));

    loadPictures();
    readSettings();
}

TFrmReporte::~TFrmReporte()
{
    if (FrmReporte == this)
        FrmReporte = nullptr;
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

void TFrmReporte::QRLabel15Print(QObject *, QString &value)
{
    value = QStringLiteral("al teléfono ") + telefono;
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

QString TFrmReporte::cardSheetTitle()
{
    const QString grade = FrmMain->EdIGrado->text().trimmed();
    const QString group = FrmMain->EdIGrupo->text().trimmed();
    if (grade.isEmpty() || group.isEmpty())
        return QStringLiteral("Carnés");
    return QStringLiteral("Carnés %1 %2").arg(grade, group);
}
