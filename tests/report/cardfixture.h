#pragma once

#include "cardfonts.h"
#include "cardhooks.h"
#include "fakedataset.h"
#include "report/tqrimage.h"
#include "report/tquickrep.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// The real card layout bound to a fake data set and the test's hooks, with a crest
// (solid red, 60 x 58 px) and a signature (solid blue, 200 x 60 px) made as JPEG files.
struct CardFixture {
    QTemporaryDir dir;
    CardHooks hooks;
    FakeDataSet data;
    TQuickRep report;

    static QString layoutPath() { return QStringLiteral(TOLVEX_SOURCE_DIR "/resources/card-layout.json"); }

    QString writeJpeg(const QString &name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        if (!image.save(path, "JPEG", 95))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // One student whose name is far wider than the 54.77 mm before the rectangle.
    void showOneLongName()
    {
        data.setRows({{{QStringLiteral("NEstudiante"),
                        QStringLiteral("MARÍA DE LOS ÁNGELES CASTAÑEDA RODRÍGUEZ DE VILLANUEVA Y MONTOYA")},
                       {QStringLiteral("DocIdent"), QStringLiteral("1098765432")},
                       {QStringLiteral("IGrado"), QStringLiteral("11")},
                       {QStringLiteral("IGrupo"), QStringLiteral("B")}}});
    }

    void setUp(int students)
    {
        registerCardFonts();
        report.loadLayout(layoutPath(), &hooks);
        data.setRows(FakeDataSet::students(students));
        report.setDataSet(&data);
        report.element<TQRImage>(QStringLiteral("QRImage1"))
            ->picture()
            .loadFromFile(writeJpeg(QStringLiteral("escudo.jpg"), QSize(60, 58), Qt::red));
        report.element<TQRImage>(QStringLiteral("QRImage2"))
            ->picture()
            .loadFromFile(writeJpeg(QStringLiteral("firma.jpg"), QSize(200, 60), Qt::blue));
    }
};
