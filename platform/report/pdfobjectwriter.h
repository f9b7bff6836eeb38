#pragma once

#include <QByteArray>
#include <QList>

class QIODevice;

// The objects of a PDF file written one after the other onto a device, with the cross-
// reference table that finds them. Object numbers are handed out before an object is
// written, so objects can refer to ones that come later (the fonts, written last).
// Output is gathered in a buffer of its own and written in large pieces; the first
// failed write is kept with its errno, and nothing is written after it.
class PdfObjectWriter {
public:
    explicit PdfObjectWriter(QIODevice &device);

    // A new object number, to be written later.
    int reserve();

    // The object's body: a dictionary, an array or a number, without "obj" and "endobj".
    void write(int id, const QByteArray &body);
    // A stream object: 'dictionary' holds the entries besides /Length and /Filter.
    // The data is deflated when that makes it smaller by enough to pay for its
    // decompression; 'compress' false leaves data that is compressed already as it is.
    void writeStream(int id, const QByteArray &dictionary, const QByteArray &data, bool compress = true);

    // The cross-reference table and the trailer, then everything to the device.
    void finish(int root, int info);
    // Writes the buffered output to the device.
    void flush();

    // The errno of the first failed write (EIO when the device gave none), or 0.
    int failure() const { return m_failure; }

private:
    void beginObject(int id);
    void append(const QByteArray &bytes);

    QIODevice &m_device;
    QByteArray m_buffer;
    qint64 m_written = 0;    // bytes before the buffer
    QList<qint64> m_offsets; // by object number - 1; -1 while not written
    int m_failure = 0;
};
