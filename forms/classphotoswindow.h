#pragma once

#include "photoplan.h"

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QSizeF>

class QLabel;
class QPushButton;
class QTableWidget;
class PortraitFrameEditor;
class TTable;

// "Fotos de 5 A": the students of the class in view, each with their current photo
// beside the picture of the camera's folder proposed for them, in the order the pictures
// were taken. The operator moves pictures up and down, leaves a student without one,
// sets a picture aside, turns it, and moves and zooms its frame; "Guardar" writes them
// all, Cancel writes nothing, and "Deshacer la importación" undoes the last import.
class ClassPhotosWindow : public QDialog {
    Q_OBJECT
public:
    // 'className' as the title names the class ("5 A"); 'pictureFolder' the camera's.
    ClassPhotosWindow(TTable &table, const QString &className, const QString &pictureFolder, QWidget *parent = nullptr);

    const PhotoPlan &plan() const { return m_plan; }

private:
    struct Shown {
        QImage preview;  // upright, smaller
        QSize full;      // the upright picture's size
        QString failure; // why it cannot be read
    };

    void buildWidgets();
    void fillList();
    void fillRow(int row);
    void showSelected();
    void updateButtons();
    void updateSummary();
    int selectedRow() const;
    int pictureAtRow(int row) const;
    void selectRow(int row);

    // The picture as the operator turned it, shown smaller, and its full size.
    const Shown &shown(int picture);
    QImage turnedPreview(int picture, QSizeF *fullSize);
    QImage newPhotoThumbnail(int picture);
    QImage currentPhotoThumbnail(int student) const;

    void moveUp();
    void moveDown();
    void leaveWithout();
    void setAside();
    void turn();
    void frameMoved(const QRectF &frame);
    void planChanged();
    void save();
    void undo();
    void rereadCurrentIds();

    TTable &m_table;
    PhotoPlan m_plan;
    QStringList m_currentIds; // IdFoto of each student as the register holds it now
    QMap<int, Shown> m_shown;

    QLabel *m_summary = nullptr;
    QTableWidget *m_list = nullptr;
    PortraitFrameEditor *m_editor = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    QPushButton *m_without = nullptr;
    QPushButton *m_aside = nullptr;
    QPushButton *m_turn = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_close = nullptr;
};
