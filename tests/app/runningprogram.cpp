/*
 * Builds a test school folder, makes its tables' folder the current directory and creates the
 * program's forms there, optionally showing the main window and waiting until it is active; the
 * destructor undoes these in reverse order.
 */
#include "runningprogram.h"

#include "main.h"
#include "programforms.h"
#include "reporte.h"

#include "db/paradox/paradoxstore.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTest>

RunningProgram::RunningProgram(const QVector<Student> &students, bool show) : m_previousDir(QDir::currentPath())
{
    m_folder.writeComplete(students);
    for (const Student &s : students) {
        // An id with ".jpg" anywhere in it is kept, any other gets the extension: "berta" becomes
        // berta.jpg, "elena.jpg" stays.
        if (!s.photoId.isEmpty())
            m_folder.writePhoto(s.photoId.contains(QLatin1String(".jpg"), Qt::CaseInsensitive)
                                    ? s.photoId
                                    : s.photoId + QStringLiteral(".jpg"),
                                Qt::red);
    }
    // Set before the forms are made, so they start in the tables' folder.
    QDir::setCurrent(m_folder.tables());
    m_forms = std::make_unique<ProgramForms>();
    if (show) {
        FrmMain->show();
        FrmMain->activateWindow();
        QTest::qWaitForWindowActive(FrmMain);
    }
}

RunningProgram::~RunningProgram()
{
    // The forms go first, while the temporary folder still exists and is still the current
    // directory.
    m_forms.reset();
    QDir::setCurrent(m_previousDir);
}

TFrmMain *RunningProgram::main() const
{
    return FrmMain;
}

TFrmReporte *RunningProgram::reporte() const
{
    return FrmReporte;
}

QStringList RunningProgram::namesInGrid() const
{
    QStringList names;
    const QAbstractItemModel *model = FrmMain->DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QStringList RunningProgram::fieldOnDisk(const QString &field) const
{
    const auto store = openParadoxStore(m_folder.tables() + QStringLiteral("/Estudiantes.DB"));
    const int f = store->fieldIndex(field);
    QStringList values;
    for (int row = 0; row < store->rowCount(); ++row)
        values << store->displayText(row, f);
    return values;
}
