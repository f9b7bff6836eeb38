#pragma once

#include "schoolfolder.h"

#include <QString>
#include <memory>

class TFrmMain;
class TFrmReporte;

class ProgramForms;

// The two forms created as start-up creates them, in a prepared school folder that is
// the current directory for the test's lifetime; the main window shown and active.
class RunningProgram {
public:
    explicit RunningProgram(const QVector<Student> &students, bool show = true);
    ~RunningProgram();

    SchoolFolder &folder() { return m_folder; }
    TFrmMain *main() const;
    TFrmReporte *reporte() const;

    // The student names of the view, in view order, read through the grid's model.
    QStringList namesInGrid() const;
    // The value of a field of every record on disk, read with a fresh handle.
    QStringList fieldOnDisk(const QString &field) const;

private:
    QString m_previousDir;
    SchoolFolder m_folder;
    std::unique_ptr<ProgramForms> m_forms;
};
