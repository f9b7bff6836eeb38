#pragma once

#include <QObject>
#include <QString>

// What a report needs of a data set: walk its view from the first record to the end
// and read the current record's fields as display text.
class TDataSet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() const = 0;
    // Records in the view, or -1 where the data set cannot tell without walking it.
    virtual int recordCount() const { return -1; }
    // The data set has a field of that name (in any letter case).
    virtual bool hasField(const QString &fieldName) const = 0;
    // The current record's display text of the field (empty for a null); throws
    // EDatabaseError when there is no such field.
    virtual QString fieldText(const QString &fieldName) const = 0;
};
