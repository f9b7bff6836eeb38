#pragma once

#include "tablefixture.h"

#include "base/exceptionguard.h"
#include "controls/dbgrid.h"
#include "db/tdatasource.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// The grid's columns over the student-like table of TableFixture; only the photo column
// takes typing unless a test names others.
inline const QStringList kColumns{"NEstudiante", "IGrado", "IGrupo", "IdFoto", "NumCarnet"};
constexpr int kPhotoColumn = 3;

// A window holding the grid and a line edit to take the focus away from it.
struct GridWindow {
    explicit GridWindow(const QVector<Record> &rows, const QStringList &editable = {QStringLiteral("IdFoto")})
    {
        source.setDataSet(&table);
        store = TableFixture::open(table, rows);
        auto *layout = new QVBoxLayout(&window);
        grid = new TDBGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setDataSource(&source);
        grid->setColumns(kColumns, editable);
        window.resize(700, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        previousReporter = ExceptionGuard::setReporter([this](const Exception &e) { reported << e.message(); });
    }
    ~GridWindow() { ExceptionGuard::setReporter(previousReporter); }

    QModelIndex cell(int row, int column) const { return grid->model()->index(row, column); }
    QString cellText(int row, int column) const { return cell(row, column).data().toString(); }
    void goToCell(int row, int column) { grid->setCurrentIndex(cell(row, column)); }
    // Keys go where the focus is: the grid, or its cell editor once one is open. The
    // editor hands its text over after Enter through the event queue.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QCoreApplication::processEvents();
    }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }

    QWidget window;
    TTable table;
    TDataSource source;
    MemoryStore *store = nullptr;
    TDBGrid *grid = nullptr;
    QLineEdit *other = nullptr;
    QStringList reported;
    ExceptionGuard::Reporter previousReporter;
};
