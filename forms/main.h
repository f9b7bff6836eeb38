#pragma once

#include "ui_main.h"

#include <QWidget>

class TTable;
class TDataSource;
class TField;
class FormActivation;

// The main window: the student grid narrowed to one grade and group, the photo of the
// current student, the card numbering and the print command. Controls, their places and
// which handler serves which of their events are the form data in resources/main.ui.
class TFrmMain : public QWidget, public Ui::TFrmMain {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    TTable *TblEstudiantes = nullptr;
    TDataSource *DSEstudiantes = nullptr;

    // Puts the grade and group into their boxes and narrows the view to them as typing
    // them would, except that a refused grade leaves this call as an exception.
    void showClass(const QString &grade, const QString &group);
    // Switches the crest of the card layout on or off as the crest box says.
    void applyCrestChoice();
    // The files of the table (data, index, blobs) and every file of the photo folder.
    QStringList filesRead() const;

    // Grade and group last applied by the filter.
    qint32 CurGrado = 0;
    QString CurGrupo;

public slots:
    void FormActivate(QObject *sender);
    void FormCloseQuery(QObject *sender, bool &canClose);
    void EdIGradoChange();
    void BtnSalirClick();
    void BtnImprimirClick();
    void btnNumerarClick();
    void DSEstudiantesDataChange(QObject *sender, TField *field);
    void DBGrid1ContextPopup(const QPoint &pos);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void scaleToTextHeight();
    void bindTable();
    void applyFilter(QObject *sender);
    void numberCards();
    void showPhoto();
    void printCards();
    void importClassPhotos();

    FormActivation *m_activation = nullptr;
};

extern TFrmMain *FrmMain;
