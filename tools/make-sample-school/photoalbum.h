#pragma once

#include "studentroster.h"

#include <QByteArray>
#include <QHash>
#include <QSize>

// Writes the students' photo files into the photos folder.
class PhotoAlbum {
public:
    // 'fileKb' 0: one drawn portrait per file at its natural 240 x 300 px. Otherwise each
    // file is made about 'fileKb' KB long, as a real photo of that size would be: a
    // portrait with grain at a resolution that encodes to about that size, topped up with
    // a comment. Such files are copies of a few dozen pictures, so that thousands are
    // written quickly; each carries its student's number, so no two files are the same.
    explicit PhotoAlbum(int fileKb = 0);

    // Writes the photo file of every student that has one. Throws Exception.
    void write(const QString &folder, const QVector<Student> &students);

private:
    QByteArray sizedPicture(const Student &student);
    QSize calibratedSize();

    int m_fileKb;
    QSize m_sizedSize;
    QHash<int, QByteArray> m_sizedPictures;
};
