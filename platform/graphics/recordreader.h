#pragma once

#include <QColor>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

// Little-endian fields of one metafile record. Every read is checked against the
// record's length: a field beyond it reads as zero, and has() tells the caller first.
class RecordReader {
public:
    RecordReader(const char *data, qsizetype size) : m_data(data), m_size(size < 0 ? 0 : size) {}

    const char *data() const { return m_data; }
    qsizetype size() const { return m_size; }

    bool has(qsizetype offset, qsizetype length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }

    quint8 u8(qsizetype offset) const { return has(offset, 1) ? quint8(m_data[offset]) : 0; }
    quint16 u16(qsizetype offset) const { return read<quint16>(offset); }
    qint16 i16(qsizetype offset) const { return qint16(read<quint16>(offset)); }
    quint32 u32(qsizetype offset) const { return read<quint32>(offset); }
    qint32 i32(qsizetype offset) const { return qint32(read<quint32>(offset)); }
    float f32(qsizetype offset) const
    {
        const quint32 bits = u32(offset);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    template<typename T>
    T read(qsizetype offset) const
    {
        if (!has(offset, qsizetype(sizeof(T))))
            return 0;
        T value;
        std::memcpy(&value, m_data + offset, sizeof(T));
        return qFromLittleEndian(value);
    }

    const char *m_data;
    qsizetype m_size;
};

// A COLORREF, as both metafile kinds store a colour: red, green and blue bytes.
inline QColor colorRef(const RecordReader &r, qsizetype offset)
{
    return QColor(r.u8(offset), r.u8(offset + 1), r.u8(offset + 2));
}
