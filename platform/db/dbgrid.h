#pragma once

#include <QStringList>
#include <QTableView>

class TDataSource;

// A data-aware grid over a data source: one column per named field, titles from the
// fields, a record indicator, editing straight into the table.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const;
    // Column fields in order; only the fields in 'editable' accept typing.
    void setColumns(const QStringList &fields, const QStringList &editable);
};
