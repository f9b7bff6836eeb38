#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "cardpaper.h"
#include "report/distance.h"
#include "report/pageoverflow.h"

class ReportPreviewer;
class TIniFile;
class TQuickRep;
class TQRImage;

// The card report form: never shown. It holds the card sheet (the layout is form data in
// resources/), the crest and the signature, and the texts read once from the settings
// file; its print hooks fill in the texts that do not come from the table.
class TFrmReporte : public QWidget {
    Q_OBJECT
public:
    explicit TFrmReporte(QWidget *owner = nullptr);
    ~TFrmReporte() override;

    TQuickRep *QuickRep1 = nullptr;
    ReportPreviewer *QuickRep1Preview = nullptr; // its preview window and printer
    TQRImage *QRImage1 = nullptr;                // the school crest
    TQRImage *QRImage2 = nullptr;                // the principal's signature

    // The crest, the signature and the settings file.
    QStringList filesRead() const;

    QString anio;
    QString fechaVencimiento;
    QString colegio;
    QString rector;
    QString cargo;
    // The school's contact texts on the card's back.
    QString telefono;
    QString direccion;
    QString direccion2;
    QString correo;

    // The photo and the code on the card (off and none unless the settings file asks):
    // the student's photo in the front's frame, and a code of the student's field
    // 'codigoCampo' on the back.
    enum class CardCode { None, Qr, Code128 };
    bool fotoEnCarnet = false;
    CardCode codigo = CardCode::None;
    QString codigoCampo;

    // What the operator is told at the end of a run in which some cards went without
    // their student's photo (no IdFoto, no such file, not a picture): how many; empty
    // when every card had its photo, or photos are not printed.
    QString photoNotice() const;

    // The name of the card sheet for the print job and the PDF file: "Carnés" and the
    // class in the main window's grade and group boxes, or "Carnés" alone for the whole
    // register.
    static QString cardSheetTitle();

    // What the operator is told when the calibration (desplazamientoX/desplazamientoY)
    // moves part of a card past the page's edges ('pastPaper'), or into the margins that
    // the printer 'printer' cannot print on ('pastPrintable'), naming the key, the side
    // and by how much; empty when the calibration keeps the cards where they print. The
    // cards are printed as set all the same.
    QString calibrationNotice(const PageSides &pastPaper, const PageSides &pastPrintable,
                              const QString &printer = QString()) const;
    // What the operator is told when a side of the card was laid out larger than the CR80
    // card (a campus on many lines, a long address): which side, its size and the card's;
    // what fits on the card is printed. Empty without misfits.
    QString fitNotice(const QList<RegionMisfit> &misfits) const;

    // The paper the cards are laid out on from now on, and on a CR80 card its sides
    // printed: what the preview offers, and what papel= in tolvex.ini chose at the start.
    void choosePaper(CardPaper::Paper paper, CardPaper::Sides sides = CardPaper::Sides::Both);
    CardPaper::Paper paper() const;

public slots:
    void QRLabel5Print(QObject *sender, QString &value);
    void QRLabel7Print(QObject *sender, QString &value);
    void QRLabel12Print(QObject *sender, QString &value);
    void QRLabel18Print(QObject *sender, QString &value);
    void QRLabel19Print(QObject *sender, QString &value);
    void QRLabel20Print(QObject *sender, QString &value);
    void QRLabel15Print(QObject *sender, QString &value);
    void QRLabel16Print(QObject *sender, QString &value);
    void QRLabel1Print(QObject *sender, QString &value);
    void QRLabel17Print(QObject *sender, QString &value);

private:
    void loadLayout(const QString &layout);
    // The picture element of that name; a layout without it is refused.
    TQRImage *pictureElement(const QString &layout, const QString &name) const;
    static Distance shiftSetting(const TIniFile &ini, const QString &key, double maxMm);
    static CardPaper::Paper paperSetting(const TIniFile &ini);
    void offerPapers(const PageSetup &sheet, const PageSetup &card, CardPaper::Paper chosen);
    void readCardOptions(const TIniFile &ini);
    // Switches the layout's own photo frame and codes on as the settings ask.
    void applyCardOptions();
    void loadPictures();
    void readSettings();
};

extern TFrmReporte *FrmReporte;
