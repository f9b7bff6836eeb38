#pragma once

#include <QByteArray>

// The three files of a table that a journal fuzzing input holds, one after the other:
// the data file and the primary index each led by its length (four bytes, little-endian),
// then the journal, to the end.
struct JournalInput {
    QByteArray table;
    QByteArray index;
    QByteArray journal;

    static JournalInput split(const QByteArray &input)
    {
        JournalInput parts;
        qsizetype at = 0;
        const auto take = [&](QByteArray *out) {
            if (input.size() - at < 4)
                return;
            const quint32 length = quint32(quint8(input[at])) | quint32(quint8(input[at + 1])) << 8 |
                                   quint32(quint8(input[at + 2])) << 16 | quint32(quint8(input[at + 3])) << 24;
            at += 4;
            const qsizetype n = qMin<qsizetype>(qsizetype(length), input.size() - at);
            *out = input.mid(at, n);
            at += n;
        };
        take(&parts.table);
        take(&parts.index);
        parts.journal = input.mid(at);
        return parts;
    }

    QByteArray joined() const
    {
        QByteArray out;
        for (const QByteArray *part : {&table, &index}) {
            const quint32 n = quint32(part->size());
            for (int i = 0; i < 4; ++i)
                out.append(char((n >> (8 * i)) & 0xFF));
            out.append(*part);
        }
        return out + journal;
    }
};
