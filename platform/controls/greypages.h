#pragma once

#include <QHash>
#include <QImage>

struct ReportPage;

// Pages as a printer set to grey prints them: every colour and picture in its shade of
// grey (the weights of qGray, as Qt's own grey printing takes them), a picture's
// transparency kept; texts, fonts and places as they are. A picture that comes on every
// page (a crest, a signature) is made grey once.
class GreyPages {
public:
    ReportPage grey(const ReportPage &page);

private:
    QImage grey(const QImage &picture);

    QHash<qint64, QImage> m_pictures; // by the cache key of the coloured picture
};
