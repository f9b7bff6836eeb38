#pragma once

#include "db/tdatasource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QStringList>

class TField;
class TTable;

// The rows of a data source's table view as a Qt table model. Cells are read from the
// table when Qt asks for them (only the visible rows are ever read); the model keeps
// nothing but the row count it last announced.
class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The data role that tells whether a row is marked (a bool, for every cell).
    static constexpr int MarkedRole = Qt::UserRole + 1;

    explicit DBGridModel(QObject *parent = nullptr);

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_source; }
    TTable *table() const;
    // No fields named: every field of the table, none editable.
    void setColumns(const QStringList &fields, const QStringList &editable);
    TField *columnField(int column) const;
    bool columnEditable(int column) const;

    // Brings the model in line with the table after a notification: the row count, and
    // the cells (of the current row only when 'changed' names a field).
    void sync(TField *changed);

    // Rows the operator marked, to act on them together. They are drawn as marked and
    // forgotten whenever the rows of the view change in number (the view then holds
    // other records).
    bool isMarked(int row) const { return m_marked.contains(row); }
    void setMarked(int row, bool marked);
    QList<int> markedRows() const; // in view order
    void clearMarks();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QString markerText(int row) const;
    void markedRowChanged(int row);
    int tableColumnCount() const;
    QString columnName(int column) const;

    QPointer<TDataSource> m_source;
    QStringList m_fields;
    QStringList m_editable;
    int m_rows = 0;
    int m_columns = 0;
    bool m_bound = false; // the table was open at the last sync
    QSet<int> m_marked;
};
