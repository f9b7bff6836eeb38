#pragma once

#include "missingphotos.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// "Estudiantes sin foto": the students of the view without a usable photo, each with
// the reason, in a table that can be copied or saved as CSV. A double click on a
// student asks for that student to become the current record. Not modal; it deletes
// itself when closed.
class MissingPhotosWindow : public QDialog {
    Q_OBJECT
public:
    MissingPhotosWindow(QList<MissingPhoto> students, QWidget *parent);

    QTableWidget *table() const { return m_table; }
    // The list as the CSV that "Copiar" and "Guardar CSV…" give.
    QString csv() const;
    void copyToClipboard() const;
    // Throws EFOpenError when the file cannot be written.
    void saveCsv(const QString &fileName) const;

signals:
    // The student of that row of the list was double-clicked.
    void studentChosen(const MissingPhoto &student);

private:
    void fill();
    void askAndSave();

    QList<MissingPhoto> m_students;
    QTableWidget *m_table;
};
