// The card sheet of 1,000 students with each student's photo in the frame and a QR code
// of the student's document, written as PDF (baseline: the same export with the photo
// and the code switched off, as without the settings keys), reported as
// "time_vs_without" (target: at most 2) and "extra_KB_per_card", the PDF's growth per
// card (target: at most 40). The photos are 50 different JPEG files of noisy content, so
// that neither the decoder nor the PDF's compression gets an easy picture: camera-sized
// (1,200 x 1,600 pixels) and the size of a school's identity photo (480 x 640), the
// second argument being the photo's height.
//
// "layout_extra_vs_without" is what the photos and the code add to the layout alone (the
// photos read, cut and compressed as JPEG on the thread pool, the code encoded), against
// the same baseline: a PDF writer that embeds each photo's JPEG as it is, rather than
// compressing the picture again as Qt's writer does, takes about 1 + this, plus the
// writing of the extra bytes.
#include "cardfixture.h"
#include "report/barcodeelement.h"
#include "report/photoelement.h"
#include "report/tqrshape.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr int Photos = 50;

int sheetSize()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK") ? 50 : 1000;
}

void writePhotos(CardFixture &f, int height)
{
    const int width = height * 3 / 4;
    QRandomGenerator random(20);
    for (int i = 0; i < Photos; ++i) {
        QImage photo(width, height, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, height);
        sky.setColorAt(0, QColor::fromHsv(i * 7 % 360, 120, 230));
        sky.setColorAt(1, QColor::fromHsv(i * 13 % 360, 200, 90));
        painter.fillRect(photo.rect(), sky);
        for (int n = 0; n < 400; ++n) {
            painter.setBrush(QColor::fromRgb(random.generate()));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(random.bounded(width), random.bounded(height)), random.bounded(width / 15),
                                random.bounded(width / 15));
        }
        painter.end();
        photo.save(f.dir.filePath(QStringLiteral("foto%1.jpg").arg(i)), "JPEG", 90);
    }
}

void switchOn(CardFixture &f, bool on)
{
    auto *photo = f.report.element<PhotoElement>(QStringLiteral("QRFoto"));
    photo->setEnabled(on);
    photo->setNameRule([&f](const QString &id) { return f.dir.filePath(id + QStringLiteral(".jpg")); });
    f.report.element<TQRShape>(QStringLiteral("QRShape1"))
        ->setBrushColor(on ? QColor(Qt::transparent) : QColor(Qt::white));
    f.report.element<BarcodeElement>(QStringLiteral("QRCodigoQR"))->setEnabled(on);
}

void BM_PdfWithPhotos(benchmark::State &state)
{
    CardFixture f;
    f.setUp(int(state.range(0)));
    QList<FakeDataSet::Row> rows = FakeDataSet::students(int(state.range(0)));
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].insert(QStringLiteral("IdFoto"), QStringLiteral("foto%1").arg(i % Photos));
    f.data.setRows(rows);
    writePhotos(f, int(state.range(1)));
    const QString with = f.dir.filePath(QStringLiteral("with.pdf"));
    const QString without = f.dir.filePath(QStringLiteral("without.pdf"));
    QElapsedTimer timer;
    qint64 withNs = 0, withoutNs = 0, layoutWithNs = 0, layoutWithoutNs = 0;
    for (auto _ : state) {
        switchOn(f, true);
        timer.start();
        f.report.exportPdf(with);
        withNs += timer.nsecsElapsed();
        state.PauseTiming();
        switchOn(f, false);
        timer.start();
        f.report.exportPdf(without);
        withoutNs += timer.nsecsElapsed();
        for (const bool on : {true, false}) {
            switchOn(f, on);
            timer.start();
            f.report.layoutPages([](ReportPage &&) {});
            (on ? layoutWithNs : layoutWithoutNs) += timer.nsecsElapsed();
        }
        state.ResumeTiming();
    }
    const double cards = double(state.range(0));
    state.counters["time_vs_without"] = double(withNs) / double(withoutNs);
    state.counters["layout_extra_vs_without"] = double(layoutWithNs - layoutWithoutNs) / double(withoutNs);
    state.counters["KB_per_card"] = double(QFileInfo(with).size()) / 1024.0 / cards;
    state.counters["KB_per_card_without"] = double(QFileInfo(without).size()) / 1024.0 / cards;
    state.counters["extra_KB_per_card"] = double(QFileInfo(with).size() - QFileInfo(without).size()) / 1024.0 / cards;
}

} // namespace

BENCHMARK(BM_PdfWithPhotos)->Args({sheetSize(), 1600})->Args({sheetSize(), 640})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
