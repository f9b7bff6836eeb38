#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

struct px_doc;

// A table opened with pxlib, the reference reader of the Paradox format: the tests
// check with it that the files this library writes are read by other programs, and the
// benchmarks measure against it. pxlib reports through an error handler; every error it
// reports becomes an EDatabaseError naming the file.
class PxlibTable {
public:
    enum Mode { Read, ReadWrite };
    // Blob files are not opened: pxlib 0.6.8 overruns its stack reading the header of
    // blob files written by the desktop engine. A record whose blob value lies in the
    // blob file therefore cannot be read here.
    explicit PxlibTable(const QString &path, Mode mode = Read);
    ~PxlibTable();
    PxlibTable(const PxlibTable &) = delete;
    PxlibTable &operator=(const PxlibTable &) = delete;

    int recordCount() const;
    int fieldCount() const;
    QString fieldName(int field) const;

    // One record as pxlib gives it: whole numbers, dates and times as qint64, floating
    // numbers as double, everything else as the raw bytes; a null as an invalid QVariant.
    QVector<QVariant> record(int recno);

    // Reads the primary index file with pxlib and uses it for this table's records.
    void usePrimaryIndex(const QString &indexPath);

    // Retrieves every record, as a program reading the table with pxlib alone would;
    // returns the number of non-null values seen.
    qint64 retrieveAll();

    // Writes record 'recno' back with its own values, then closes the file as pxlib does
    // (which writes its header) and flushes it to disk.
    void rewriteRecordAndClose(int recno);

private:
    void check(bool ok, const char *what);

    QString m_path;
    px_doc *m_doc = nullptr;
    px_doc *m_index = nullptr;
    bool m_indexAdded = false;
    void *m_file = nullptr;
    QString m_error;
};
