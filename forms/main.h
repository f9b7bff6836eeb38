#pragma once

#include "missingphotoswindow.h"
#include "ui_main.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class TTable;
class TDataSource;
class TField;
class FormActivation;
class QAction;
class SearchBox;

// The main window: the student grid narrowed to one grade and group, the photo of the
// current student, the card numbering and the print command. Controls, their places and
// which handler serves which of their events are the form data in resources/main.ui.
class TFrmMain : public QWidget, public Ui::TFrmMain {
    Q_OBJECT
public:
    // A window that is shown, or one that a run without windows uses for its table and
    // boxes alone (--export-pdf): its grid and photo box are left off the table, so that
    // walking the table moves no grid and loads no photo that nobody sees.
    enum class Use { Window, Windowless };
    explicit TFrmMain(QWidget *parent = nullptr, Use use = Use::Window);
    ~TFrmMain() override;

    TTable *TblEstudiantes = nullptr;
    TDataSource *DSEstudiantes = nullptr;

    // Puts the grade and group into their boxes and narrows the view to them as typing
    // them would, except that a refused grade leaves this call as an exception.
    void showClass(const QString &grade, const QString &group);
    // Switches the crest of the card layout on or off as the crest box says.
    void applyCrestChoice();
    // The rows of the view whose identity document is one of these, in view order; the
    // documents that no student of the view has go into 'missing', in the order given.
    QList<int> rowsWithDocuments(const QStringList &documents, QStringList &missing) const;
    // Runs 'work' with the card report walking only these rows of the view, in this
    // order; the grid and the photo follow that walk as they follow the class's.
    void withChosenCards(const QList<int> &rows, const std::function<void()> &work);
    // The files of the table (data, index, blobs) and every file of the photo folder.
    QStringList filesRead() const;

    // The search box over the grid (Ctrl+F), made when first opened; nullptr until then.
    SearchBox *searchBox() const { return m_search; }
    // "Buscar estudiante…": opens the search box (Ctrl+F).
    QAction *findAction() const { return m_findAction; }
    // "Estudiantes sin foto…": the window listing the students of the view without a
    // usable photo; the window open now, or nullptr.
    QAction *missingPhotosAction() const { return m_missingPhotosAction; }
    // "Imprimir este carné" (the current student) and "Imprimir carnés seleccionados"
    // (the students marked in the grid): the print preview with only their cards.
    QAction *printCurrentAction() const { return m_printCurrentAction; }
    QAction *printMarkedAction() const { return m_printMarkedAction; }
    MissingPhotosWindow *missingPhotosWindow() const { return m_missingPhotos; }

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

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scaleToTextHeight();
    void bindTable();
    void applyFilter(QObject *sender);
    void numberCards();
    void showPhoto();
    // The photo file the current record's IdFoto names; empty when it names none.
    QString currentPhotoPath() const;
    void printCards();
    void createActions();
    void openSearch();
    void placeSearchBox();
    void showMissingPhotos();
    void printChosen(const QList<int> &rows);
    void buildGridMenu();
    void goToStudent(const MissingPhoto &student);
    void importClassPhotos();

    Use m_use;
    // Where the window's frame was designed to be, taken at its first showing.
    std::optional<QPoint> m_designedPlace;
    FormActivation *m_activation = nullptr;
    QAction *m_findAction = nullptr;
    SearchBox *m_search = nullptr;
    QAction *m_missingPhotosAction = nullptr;
    QAction *m_printCurrentAction = nullptr;
    QAction *m_printMarkedAction = nullptr;
    QAction *m_importPhotosAction = nullptr;
    QPointer<MissingPhotosWindow> m_missingPhotos;
    // While the cards are numbered, the record whose photo the box loaded last and that
    // photo's name: each record's photo is read once, when the walk reaches it.
    bool m_numbering = false;
    int m_photoRow = -1;
    QString m_photoPath;
};

extern TFrmMain *FrmMain;
