/*
 * Dialog that pairs a folder's pictures, taken in order, with the students of the table in view,
 * and lets the user fix the pairing and each picture's turn and frame before saving. m_plan holds
 * the pairing: one picture per student row, the left-over pictures after them, and an edit
 * (quarter turns and frame) per picture index. Each user action changes m_plan first, then calls
 * planChanged, then refills the affected rows and restores the selection, which drives the frame
 * editor and the button states. Decoded previews are cached per picture index in m_shown. save and
 * undo go through PhotoImporter and then reread the students' current photo ids so the "Current
 * photo" column follows the register.
 */
#include "classphotoswindow.h"

#include "photoimporter.h"
#include "photonames.h"
#include "picturefolder.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "base/winpath.h"
#include "controls/portraitframeeditor.h"
#include "graphics/camerapicture.h"
#include "graphics/portraitframe.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The longest side of the copy of a picture that the window shows.
constexpr int previewSide = 800;
// Size of the list's icons; each row is this height plus 6 pixels.
const QSize thumbnail(52, 61);

enum Column { StudentColumn, CurrentColumn, NewColumn };

// A null image passes through unscaled; otherwise it is fitted inside 52x61, keeping its aspect
// ratio.
QImage fitted(const QImage &image)
{
    return image.isNull() ? image : image.scaled(thumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// m_currentIds is filled in student order, so index s holds the current photo id of list row s.
ClassPhotosWindow::ClassPhotosWindow(TTable &table, const QString &className, const QString &pictureFolder,
                                     QWidget *parent)
    : QDialog(parent), m_table(table),
      m_plan(PhotoPlan::studentsInView(table), PictureFolder::inOrderOfTaking(pictureFolder))
{
    setObjectName(QStringLiteral("ClassPhotosWindow"));
    setWindowTitle(tr("Photos of %1").arg(className));
    for (const ClassStudent &student : m_plan.students())
        m_currentIds << student.photoId;
    buildWidgets();
    fillList();
    selectRow(0);
    updateSummary();
    resize(900, 640);
}

void ClassPhotosWindow::buildWidgets()
{
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setColumnCount(3);
    m_list->setHorizontalHeaderLabels({tr("Student"), tr("Current photo"), tr("New photo")});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(thumbnail);
    m_list->verticalHeader()->setDefaultSectionSize(thumbnail.height() + 6);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(StudentColumn, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(CurrentColumn, QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(NewColumn, QHeaderView::ResizeToContents);
    m_list->setAccessibleName(tr("Students and their new photos"));
    m_list->setTabKeyNavigation(false);
    // Keeps the editor and buttons in step with the row the user selects.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        showSelected();
        updateButtons();
    });

    m_editor = new PortraitFrameEditor(this);
    m_editor->setObjectName(QStringLiteral("frameEditor"));
    m_editor->setAccessibleName(tr("Frame of the new photo"));
    m_editor->setAccessibleDescription(
        tr("Drag the frame or use the arrow keys to move it; the wheel or + and - make it smaller or larger"));
    m_editor->setEmptyText(tr("No new photo"));
    connect(m_editor, &PortraitFrameEditor::frameChanged, this, &ClassPhotosWindow::frameMoved);

    // Every button made here runs its slot inside ExceptionGuard::guard. autoDefault is off so
    // that Enter in the dialog does not press whichever button last had focus.
    const auto button = [this](const QString &text, const char *name, void (ClassPhotosWindow::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, slot] { ExceptionGuard::guard([&] { (this->*slot)(); }); });
        return b;
    };
    m_up = button(tr("Move &up"), "moveUp", &ClassPhotosWindow::moveUp);
    m_down = button(tr("Move &down"), "moveDown", &ClassPhotosWindow::moveDown);
    m_without = button(tr("&No new photo"), "leaveWithout", &ClassPhotosWindow::leaveWithout);
    m_aside = button(tr("Set &aside"), "setAside", &ClassPhotosWindow::setAside);
    m_turn = button(tr("&Turn"), "turn", &ClassPhotosWindow::turn);
    m_save = button(tr("&Save"), "save", &ClassPhotosWindow::save);
    m_undo = button(tr("Undo the &import"), "undo", &ClassPhotosWindow::undo);
    m_close = new QPushButton(tr("Cancel"), this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_up->setToolTip(tr("Ctrl+Up"));
    m_down->setToolTip(tr("Ctrl+Down"));
    // The shortcuts call the slots directly; moveUp and moveDown check their button's enabled
    // state, so a shortcut does nothing where the button would be disabled.
    for (const auto &[keys, slot] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Up), &ClassPhotosWindow::moveUp},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::Key_Down), &ClassPhotosWindow::moveDown}}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, s = slot] { (this->*s)(); });
    }

    auto *editing = new QVBoxLayout;
    editing->addWidget(m_editor, 1);
    auto *pictureButtons = new QHBoxLayout;
    for (QPushButton *b : {m_up, m_down, m_without, m_aside, m_turn})
        pictureButtons->addWidget(b);
    editing->addLayout(pictureButtons);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(editing, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_undo);
    bottom->addStretch(1);
    bottom->addWidget(m_save);
    bottom->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    setTabOrder(m_list, m_editor);
    setTabOrder(m_editor, m_up);
    planChanged();
    m_undo->setEnabled(PhotoImporter::canUndo());
}

void ClassPhotosWindow::fillList()
{
    // Students come first and left-over pictures after them. For example, 30 students and 2 left
    // over give 32 rows, and rows 30 and 31 read "(no student)".
    const int rows = int(m_plan.students().size() + m_plan.leftOver().size());
    m_list->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        fillRow(row);
}

void ClassPhotosWindow::fillRow(int row)
{
    const int students = int(m_plan.students().size());
    const int picture = pictureAtRow(row);
    auto *name = new QTableWidgetItem(row < students ? m_plan.students()[row].name : tr("(no student)"));
    auto *current = new QTableWidgetItem;
    auto *proposed = new QTableWidgetItem;
    // Only student rows have a current photo; left-over rows leave that cell empty.
    if (row < students) {
        const QImage photo = currentPhotoThumbnail(row);
        current->setData(Qt::DecorationRole, photo);
        current->setData(Qt::AccessibleTextRole, photo.isNull() ? tr("no photo") : tr("photo"));
    }
    if (picture >= 0) {
        const QString file = QFileInfo(m_plan.pictures()[picture].path).fileName();
        const QImage photo = newPhotoThumbnail(picture);
        proposed->setData(Qt::DecorationRole, photo);
        proposed->setText(photo.isNull() ? tr("%1 (cannot be read)").arg(file) : file);
        proposed->setData(Qt::AccessibleTextRole, proposed->text());
    } else {
        proposed->setText(tr("none"));
    }
    m_list->setItem(row, StudentColumn, name);
    m_list->setItem(row, CurrentColumn, current);
    m_list->setItem(row, NewColumn, proposed);
}

int ClassPhotosWindow::pictureAtRow(int row) const
{
    const int students = int(m_plan.students().size());
    // Past the last left-over picture, value() yields -1, meaning no picture.
    return row < students ? m_plan.pictureOf(row) : m_plan.leftOver().value(row - students, -1);
}

int ClassPhotosWindow::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    // Selection is single-row, so the first range is the whole selection; -1 when nothing is
    // selected.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void ClassPhotosWindow::selectRow(int row)
{
    // An out-of-range row, including -1, falls back to the last row. For example, row 5 in a 4-row
    // list selects row 3. With an empty list the result stays -1 and no cell is set.
    if (row < 0 || row >= m_list->rowCount())
        row = m_list->rowCount() - 1;
    if (row >= 0)
        m_list->setCurrentCell(row, StudentColumn);
    // Called directly because re-selecting the same row after a refill need not emit
    // itemSelectionChanged.
    showSelected();
    updateButtons();
}

void ClassPhotosWindow::showSelected()
{
    const int picture = pictureAtRow(selectedRow());
    if (picture < 0) {
        m_editor->setEmptyText(tr("No new photo"));
        m_editor->clearPicture();
        return;
    }
    QSizeF full;
    const QImage preview = turnedPreview(picture, &full);
    // An unreadable picture shows the read failure cached by shown() in place of a picture.
    if (preview.isNull()) {
        m_editor->setEmptyText(shown(picture).failure);
        m_editor->clearPicture();
        return;
    }
    m_editor->setPicture(preview, full, m_plan.edit(picture).frame);
}

void ClassPhotosWindow::updateButtons()
{
    const int row = selectedRow();
    const int students = int(m_plan.students().size());
    const bool student = row >= 0 && row < students;
    const bool picture = pictureAtRow(row) >= 0;
    // Only student rows can move or give up their picture. Down is allowed while any row,
    // including a left-over row, lies below. Turn works on left-over pictures too.
    m_up->setEnabled(student && row > 0);
    m_down->setEnabled(student && row + 1 < m_list->rowCount());
    m_without->setEnabled(student && picture);
    m_aside->setEnabled(student && picture);
    m_turn->setEnabled(picture);
}

void ClassPhotosWindow::updateSummary()
{
    const int students = int(m_plan.students().size());
    const int pictures = int(m_plan.pictures().size());
    QString text = tr("%1 students, %2 pictures").arg(students).arg(pictures);
    int without = 0;
    for (int s = 0; s < students; ++s)
        without += m_plan.pictureOf(s) < 0 ? 1 : 0;
    if (without > 0)
        text += tr("; without a new photo: %1").arg(without);
    if (!m_plan.leftOver().isEmpty())
        text += tr("; pictures left over: %1").arg(m_plan.leftOver().size());
    m_summary->setText(text + QLatin1Char('.'));
}

const ClassPhotosWindow::Shown &ClassPhotosWindow::shown(int picture)
{
    // Each picture is decoded once. An EInvalidGraphic failure is cached as well, with a null
    // preview and its message, so the file is not retried.
    auto found = m_shown.find(picture);
    if (found != m_shown.end())
        return *found;
    Shown entry;
    try {
        // Reads the picture upright with its longest side at 800, and reports its full size
        // through entry.full.
        entry.preview = CameraPicture::readUpright(m_plan.pictures()[picture].path, previewSide, &entry.full);
    } catch (const EInvalidGraphic &failure) {
        entry.failure = failure.message();
    }
    return *m_shown.insert(picture, entry);
}

QImage ClassPhotosWindow::turnedPreview(int picture, QSizeF *fullSize)
{
    const Shown &picture_ = shown(picture);
    const int turns = m_plan.edit(picture).quarterTurns;
    *fullSize = QSizeF(turns % 2 ? picture_.full.transposed() : picture_.full);
    return CameraPicture::turned(picture_.preview, turns);
}

QImage ClassPhotosWindow::newPhotoThumbnail(int picture)
{
    QSizeF full;
    const QImage preview = turnedPreview(picture, &full);
    if (preview.isNull())
        return {};
    // k maps full-size coordinates onto the preview. For example, a 4000-wide picture with an
    // 800-wide preview gives k = 0.2, so a frame edge at 1000 falls at 200.
    const double k = preview.width() / full.width();
    const QRectF frame = PortraitFrame::fitted(m_plan.edit(picture).frame, full);
    const QRectF shownFrame(frame.left() * k, frame.top() * k, frame.width() * k, frame.height() * k);
    return fitted(CameraPicture::cut(preview, shownFrame));
}

QImage ClassPhotosWindow::currentPhotoThumbnail(int student) const
{
    // Students without an id, or indexes past the list, get no thumbnail.
    const QString id = m_currentIds.value(student);
    if (id.isEmpty())
        return {};
    QImageReader reader(resolveWindowsPath(PhotoNames::folder() + PhotoNames::fileOf(id)));
    // Applies the file's orientation metadata so the thumbnail shows upright.
    reader.setAutoTransform(true);
    return fitted(reader.read());
}

void ClassPhotosWindow::moveUp()
{
    const int row = selectedRow();
    // Also guards the Ctrl+Up shortcut, which bypasses the button.
    if (!m_up->isEnabled())
        return;
    m_plan.moveUp(row);
    planChanged();
    fillList();
    // The selection follows the moved row.
    selectRow(row - 1);
    updateSummary();
}

void ClassPhotosWindow::moveDown()
{
    const int row = selectedRow();
    if (!m_down->isEnabled())
        return;
    m_plan.moveDown(row);
    planChanged();
    fillList();
    selectRow(row + 1);
    updateSummary();
}

void ClassPhotosWindow::leaveWithout()
{
    const int row = selectedRow();
    m_plan.leaveWithout(row);
    planChanged();
    fillList();
    selectRow(row);
    updateSummary();
}

void ClassPhotosWindow::setAside()
{
    const int row = selectedRow();
    m_plan.setAside(row);
    planChanged();
    fillList();
    selectRow(row);
    updateSummary();
}

void ClassPhotosWindow::turn()
{
    const int row = selectedRow();
    const int picture = pictureAtRow(row);
    if (picture < 0)
        return;
    PhotoPlan::Edit edit = m_plan.edit(picture);
    // Cycles through 0 to 3 quarter turns.
    edit.quarterTurns = (edit.quarterTurns + 1) % 4;
    edit.frame = QRectF(); // the default frame of the turned picture
    m_plan.setEdit(picture, edit);
    planChanged();
    // The pairing is unchanged, so only this row is refilled and the summary stays as it is.
    fillRow(row);
    showSelected();
}

void ClassPhotosWindow::frameMoved(const QRectF &frame)
{
    const int row = selectedRow();
    const int picture = pictureAtRow(row);
    if (picture < 0)
        return;
    PhotoPlan::Edit edit = m_plan.edit(picture);
    edit.frame = frame;
    m_plan.setEdit(picture, edit);
    planChanged();
    // Only the new photo's thumbnail changes; the editor already shows the moved frame.
    m_list->item(row, NewColumn)->setData(Qt::DecorationRole, newPhotoThumbnail(picture));
}

// A change after saving can be saved again, as a new import.
void ClassPhotosWindow::planChanged()
{
    // Saving needs at least one picture and one student.
    m_save->setEnabled(!m_plan.pictures().isEmpty() && !m_plan.students().isEmpty());
}

void ClassPhotosWindow::save()
{
    ImportOutcome outcome;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The scope guard restores the cursor even if the save throws.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        outcome = PhotoImporter::save(m_table, m_plan);
    }
    // The saved photos now appear in the "Current photo" column.
    rereadCurrentIds();
    QString text = tr("%1 photos saved.").arg(outcome.saved);
    for (const QString &reason : outcome.unreadable)
        text += QLatin1Char(' ') + reason + QLatin1Char('.');
    m_summary->setText(text);
    // Save stays off until the plan changes again. Cancel becomes Close since the photos are
    // already stored.
    m_save->setEnabled(false);
    m_undo->setEnabled(PhotoImporter::canUndo());
    m_close->setText(tr("Close"));
}

void ClassPhotosWindow::undo()
{
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        PhotoImporter::undoLast(m_table);
    }
    rereadCurrentIds();
    m_summary->setText(tr("The last import was undone."));
    m_undo->setEnabled(false);
    // Re-enables Save so the same plan can be imported again after the undo.
    planChanged();
}

// The register holds other IdFoto values after an import or its undoing.
void ClassPhotosWindow::rereadCurrentIds()
{
    m_currentIds.clear();
    for (const ClassStudent &student : PhotoPlan::studentsInView(m_table))
        m_currentIds << student.photoId;
    // Keeps the selection on the same row across the refill.
    const int row = selectedRow();
    fillList();
    selectRow(row);
}
