#include "tdatasource.h"

#include "base/exceptionguard.h"
#include "base/notification.h"
#include "tfield.h"
#include "ttable.h"

TDataSource::TDataSource(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<TField *>();
}

void TDataSource::setDataSet(TTable *table)
{
    if (table == m_table)
        return;
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table) {
        connect(m_table, &QObject::destroyed, this, [this] {
            m_table = nullptr;
            emit stateChange(this);
            // A table going away has no caller to raise a failure to: it is reported.
            ExceptionGuard::guard(Notification::raiseHeld);
        });
        connect(m_table, &TTable::dataEvent, this,
                [this](DataEvent event, TField *field) { Notification::receive([&] { tell(event, field); }); });
    }
    // Controls bound to this source learn of the new data set through the state signal.
    emit stateChange(this);
    Notification::raiseHeld();
}

void TDataSource::tell(DataEvent event, TField *field)
{
    switch (event) {
    case DataEvent::Opened:
        emit stateChange(this);
        emit dataChange(this, nullptr);
        break;
    case DataEvent::Closed:
        emit stateChange(this);
        break;
    case DataEvent::StateChanged:
        emit stateChange(this);
        // Entering editing is a change of the current record for the controls;
        // leaving it is followed by the re-read of the view, notified on its own.
        if (m_table->state() == DataSetState::Edit || m_table->state() == DataSetState::Insert)
            emit dataChange(this, nullptr);
        break;
    case DataEvent::FieldChanged:
        emit dataChange(this, field);
        break;
    case DataEvent::DataSetChanged:
    case DataEvent::RecordMoved:
        emit dataChange(this, nullptr);
        break;
    }
}
