/*
 * Checks or repairs Estudiantes.DB in the current folder, printing each finding and any operator
 * notice raised meanwhile as a line. The previous reporter is put back before returning 0 when the
 * table is sound, 1 when not.
 */
#include "tablemaintenance.h"

#include "base/operatornotice.h"
#include "base/winpath.h"
#include "db/paradox/tablecheck.h"

#include <cstdio>

int runTableMaintenance(bool repair)
{
    const auto print = [](const QString &line) { std::printf("%s\n", qUtf8Printable(line)); };
    const OperatorNotice::Reporter previous = OperatorNotice::setReporter(print);
    const QString table = resolveWindowsPath(QStringLiteral("Estudiantes.DB"));
    const TableCheck check = repair ? repairParadoxTable(table) : checkParadoxTable(table);
    for (const QString &line : check.lines)
        print(line);
    std::fflush(stdout);
    OperatorNotice::setReporter(previous);
    return check.sound ? 0 : 1;
}
