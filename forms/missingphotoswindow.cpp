/*
 * Shows a fixed list of students without a usable photo in a read-only table and exports it. The
 * constructor keeps the list and builds a count label, the table (filled once by fill) and three
 * buttons. Copiar and Guardar CSV both go through csv, which formats the stored list rather than
 * the table cells. A double click turns a table row back into its list entry, which works because
 * fill puts entry i on row i.
 */
#include "missingphotoswindow.h"

#include "base/exception.h"
#include "base/exceptionguard.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

MissingPhotosWindow::MissingPhotosWindow(QList<MissingPhoto> students, QWidget *parent)
    : QDialog(parent), m_students(std::move(students)), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("missingPhotos"));
    // Closing deletes the dialog, so a caller must not use its pointer after Cerrar.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Estudiantes sin foto"));
    auto *layout = new QVBoxLayout(this);
    // %n with the count picks the singular or plural form of the translated text.
    auto *count =
        new QLabel(tr("%n student(s) of the view without a usable photo", nullptr, int(m_students.size())), this);
    count->setObjectName(QStringLiteral("missingPhotosCount"));
    layout->addWidget(count);
    m_table->setObjectName(QStringLiteral("missingPhotosList"));
    m_table->setAccessibleName(QStringLiteral("Estudiantes sin foto"));
    // No editing and whole-row selection keep the cells equal to the entries of m_students.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);
    fill();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(QStringLiteral("Copiar"), QDialogButtonBox::ActionRole);
    QPushButton *save = buttons->addButton(QStringLiteral("Guardar CSV…"), QDialogButtonBox::ActionRole);
    QPushButton *closeButton = buttons->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    copy->setObjectName(QStringLiteral("copyButton"));
    save->setObjectName(QStringLiteral("saveButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(buttons);
    connect(copy, &QPushButton::clicked, this, &MissingPhotosWindow::copyToClipboard);
    connect(save, &QPushButton::clicked, this, &MissingPhotosWindow::askAndSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Only rows inside the list emit, so a row index of -1 or one past the end is dropped.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < int(m_students.size()))
            emit studentChosen(m_students.at(row));
    });
    resize(760, 420);
}

void MissingPhotosWindow::fill()
{
    const QStringList titles{QStringLiteral("NEstudiante"), QStringLiteral("DocIdent"), QStringLiteral("IGrado"),
                             QStringLiteral("IGrupo"),      QStringLiteral("IdFoto"),   QStringLiteral("Motivo")};
    // Six columns, in the same order as the CSV fields.
    m_table->setColumnCount(int(titles.size()));
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setRowCount(int(m_students.size()));
    for (int row = 0; row < int(m_students.size()); ++row) {
        const MissingPhoto &s = m_students.at(row);
        const QStringList cells{s.name, s.document, s.grade, s.group, s.photoId, s.reason};
        for (int column = 0; column < int(cells.size()); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    m_table->resizeColumnsToContents();
}

QString MissingPhotosWindow::csv() const
{
    return MissingPhotos::csv(m_students);
}

void MissingPhotosWindow::copyToClipboard() const
{
    QApplication::clipboard()->setText(csv());
}

void MissingPhotosWindow::saveCsv(const QString &fileName) const
{
    QSaveFile file(fileName);
    // Each step runs only if the one before succeeded, so errorString describes the step that
    // failed. QSaveFile replaces the target only on commit, so a failed save leaves an existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv().toUtf8()) < 0 || !file.commit())
        throw EFOpenError(tr("Cannot write the list to %1: %2").arg(fileName, file.errorString()));
}

void MissingPhotosWindow::askAndSave()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Guardar CSV"), QStringLiteral("sin-foto.csv"), QStringLiteral("CSV (*.csv)"));
    // An empty name is what the dialog gives when cancelled, so nothing is written.
    if (fileName.isEmpty())
        return;
    // The EFOpenError that saveCsv throws is handed to ExceptionGuard::guard instead of leaving
    // the slot.
    ExceptionGuard::guard([&] { saveCsv(fileName); });
}
