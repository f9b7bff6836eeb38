#pragma once

#include <QObject>

class TTable;
class TField;
enum class DataEvent;

// Links data-aware controls and handlers to a table. Raises dataChange on every
// opening, refiltering or re-reading of the view, every move of the current record,
// its entering into editing and every change of one of its fields (the field is
// passed for a field change, nullptr otherwise).
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);

    void setDataSet(TTable *table);
    TTable *dataSet() const { return m_table; }
    // Automatic edit: a control that changes a field puts the record into editing.
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

signals:
    void dataChange(QObject *sender, TField *field);
    void stateChange(QObject *sender);

private:
    // Passes a notification of the table on as the controls' signals.
    void tell(DataEvent event, TField *field);

    TTable *m_table = nullptr;
    bool m_autoEdit = true;
};
