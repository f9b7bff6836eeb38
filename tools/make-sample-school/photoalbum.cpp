#include "photoalbum.h"

#include "jpegbytes.h"
#include "portraitpainter.h"

#include <QDir>
#include <cmath>

namespace {

// Distinct pictures behind files of a given size, for each of girls and boys.
constexpr int sizedVariants = 24;
constexpr int quality = 90;

} // namespace

PhotoAlbum::PhotoAlbum(int fileKb) : m_fileKb(fileKb)
{}

void PhotoAlbum::write(const QString &folder, const QVector<Student> &students)
{
    const QDir dir(folder);
    for (const Student &s : students) {
        if (s.photoFile.isEmpty())
            continue;
        const QByteArray bytes =
            m_fileKb == 0 ? JpegBytes::encode(PortraitPainter::paint(s.portrait, s.female), quality) : sizedPicture(s);
        JpegBytes::write(dir.filePath(s.photoFile), bytes);
    }
}

QByteArray PhotoAlbum::sizedPicture(const Student &student)
{
    const int variant = (student.portrait % sizedVariants) * 2 + (student.female ? 1 : 0);
    auto it = m_sizedPictures.find(variant);
    if (it == m_sizedPictures.end()) {
        const QImage image =
            PortraitPainter::paint(student.portrait % sizedVariants, student.female, calibratedSize(), true);
        it = m_sizedPictures.insert(variant, JpegBytes::encode(image, quality));
    }
    return JpegBytes::withComment(*it, "Foto " + QByteArray::number(student.numMatr), qsizetype(m_fileKb) * 1024);
}

// The picture size whose JPEG comes out a little under the wanted file size, found from
// one trial encoding: JPEG size grows about with the number of pixels.
QSize PhotoAlbum::calibratedSize()
{
    if (m_sizedSize.isValid())
        return m_sizedSize;
    const QSize natural = PortraitPainter::naturalSize;
    const auto trial = double(JpegBytes::encode(PortraitPainter::paint(0, false, natural, true), quality).size());
    const double wanted = 0.9 * m_fileKb * 1024;
    const double scale = qBound(0.25, std::sqrt(wanted / trial), 8.0);
    m_sizedSize = QSize(qMax(16, int(std::lround(natural.width() * scale))),
                        qMax(20, int(std::lround(natural.height() * scale))));
    return m_sizedSize;
}
