// Figures for opening a picture and converting it to a logo.
//
//   convert_bench FILE         prints open_to_logo_ms, slider_step_us and peak_rss_mib
//   convert_bench --make-jpeg FILE
//                              writes a 6000 x 4000 photo-like JPEG to measure with
//
// open_to_logo_ms is the median over several opens of FILE, each by a fresh converter (so
// the picture is decoded every time): load, draw into the source view and the logo
// thumbnail, automatic threshold. slider_step_us is the mean of one "Full Image" step on
// the open picture. peak_rss_mib is the highest resident memory of the process above what
// it used before the first open.

#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "bitmap/PixelGrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kOpens = 9;
constexpr int kSliderSteps = 20000;

// A field of /proc/self/status in kiB, or 0 when it cannot be read.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

int makeJpeg(const QString &path)
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QRadialGradient sky(QPointF(2000, 1200), 5000);
    sky.setColorAt(0, QColor(250, 230, 180));
    sky.setColorAt(1, QColor(30, 60, 120));
    painter.fillRect(photo.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000));
        painter.setPen(Qt::NoPen);
        const int x = random.bounded(6000), y = random.bounded(4000), r = random.bounded(20, 400);
        painter.drawEllipse(QPoint(x, y), r, r);
    }
    painter.end();
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int noise = int(random.bounded(24)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + noise, 0, 255), std::clamp(qGreen(p) + noise, 0, 255),
                           std::clamp(qBlue(p) + noise, 0, 255));
        }
    }
    if (!photo.save(path, "JPEG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

int measure(const QString &path)
{
    const qint64 baselineKiB = statusKiB("VmRSS");
    std::vector<double> opens;
    DrawingRaster raster;
    PixelGrid logo(ImageKind::Logo);
    std::unique_ptr<ImageConverter> converter;
    for (int i = 0; i < kOpens; ++i) {
        converter = std::make_unique<ImageConverter>(raster);
        QElapsedTimer timer;
        timer.start();
        const PictureLoadResult result = converter->openImage(path, logo);
        opens.push_back(timer.nsecsElapsed() / 1e6);
        if (!result.ok()) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
    }
    std::sort(opens.begin(), opens.end());

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kSliderSteps; ++i)
        converter->setFullPosition(100 + i % 100, logo);
    const double stepUs = timer.nsecsElapsed() / 1e3 / kSliderSteps;

    const double peakMiB = (statusKiB("VmHWM") - baselineKiB) / 1024.0;
    std::printf("open_to_logo_ms %.2f\n", opens[opens.size() / 2]);
    std::printf("slider_step_us %.2f\n", stepUs);
    std::printf("peak_rss_mib %.1f\n", peakMiB);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--make-jpeg"))
        return makeJpeg(args.at(2));
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: convert_bench FILE | convert_bench --make-jpeg FILE\n");
        return 2;
    }
    return measure(args.at(1));
}
