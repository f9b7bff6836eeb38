#pragma once

#include "base/filedescriptor.h"
#include "data/fielddef.h"

#include <QByteArray>
#include <QString>

// The blob file (.MB) beside a table: the values of Memo, Formatted memo, Blob, OLE and
// Graphic fields that do not fit in the record. Opened on the first value that needs it;
// every offset and length read from either file is checked before it is used.
class BlobFile {
public:
    // 'path' may name no file, or one that is not a regular file: values that need it
    // then raise EDatabaseError naming it and why.
    explicit BlobFile(QString path);
    BlobFile(const BlobFile &) = delete;
    BlobFile &operator=(const BlobFile &) = delete;

    // The value of a blob field whose record bytes are 'field' ('size' bytes: a leader
    // holding the start of the value, then offset, length and modification number).
    // A null value gives a null QByteArray.
    QByteArray read(const char *field, int size, FieldType type) const;

private:
    QByteArray readAt(qint64 offset, qint64 length) const;
    void open() const;

    QString m_path;
    mutable FileDescriptor m_fd;
    mutable qint64 m_size = 0;
};
