#pragma once

#include "editor/import/MulDiv.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

// Small picture files written on the fly for the import tests.
namespace PictureFixtures {

inline QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Saves image into a fresh scratch folder as name (the suffix picks the format).
inline QString save(const QImage &image, const QString &name)
{
    const QString path = QDir(TestEnvironment::makeTempDir()).filePath(name);
    EXPECT_TRUE(image.save(path)) << qPrintable(path);
    return path;
}

inline QString writeBytes(const QByteArray &bytes, const QString &name)
{
    const QString path = QDir(TestEnvironment::makeTempDir()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The display width and height a picture of px pixels gets on a 96 dpi surface.
inline int displayWidth(int px)
{
    return mulDiv(qRound(px * 2540.0 / 96), 96, 2550);
}

inline int displayHeight(int px)
{
    return mulDiv(qRound(px * 2540.0 / 96), 96, 2100);
}

// The pixel size of a picture that is shown display.width() x display.height().
inline QSize pixelsForDisplay(QSize display)
{
    int width = 0;
    int height = 0;
    for (int w = 1; w <= 2 * display.width() && !width; ++w)
        width = displayWidth(w) == display.width() ? w : 0;
    for (int h = 1; h <= 2 * display.height() && !height; ++h)
        height = displayHeight(h) == display.height() ? h : 0;
    EXPECT_TRUE(width > 0 && height > 0) << "no picture is shown at that size";
    return QSize(width, height);
}

// A one-colour GIF (Qt reads GIF but does not write it). Its LZW data restarts the code
// table after every two codes, so every code keeps the starting width of 3 bits.
inline QByteArray solidGif(QSize size, QColor colour)
{
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    le16(size.width());
    le16(size.height());
    gif.append(char(0x80)).append('\0').append('\0'); // two-colour global table
    gif.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    gif.append(3, '\0');
    gif.append(',');
    le16(0);
    le16(0);
    le16(size.width());
    le16(size.height());
    gif.append('\0');
    gif.append(char(2)); // minimum code size: clear 4, end 5

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const qint64 pixels = qint64(size.width()) * size.height();
    for (qint64 i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            put(4);
        put(0);
    }
    put(5);
    if (count > 0)
        data.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(';');
    return gif;
}

// A JPEG of noisy content, so that most of the file is scan data.
inline QByteArray jpegBytes(QSize size)
{
    QImage image = solid(size, Qt::darkGreen);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// jpeg with the frame header's height and width replaced: a file that declares a picture far
// bigger than its data.
inline QByteArray jpegDeclaring(QByteArray jpeg, quint16 width, quint16 height)
{
    for (const char *frame : {"\xff\xc0", "\xff\xc2"}) {
        const qsizetype at = jpeg.indexOf(frame);
        if (at < 0)
            continue;
        qToBigEndian(height, jpeg.data() + at + 5);
        qToBigEndian(width, jpeg.data() + at + 7);
    }
    return jpeg;
}

inline quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// A small PNG whose header declares width x height, its checksum made to match.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solid(QSize(4, 4), Qt::red).save(&buffer, "PNG");
    const qsizetype header = png.indexOf("IHDR");
    qToBigEndian(width, png.data() + header + 4);
    qToBigEndian(height, png.data() + header + 8);
    qToBigEndian(crc32(png.mid(header, 17)), png.data() + header + 17);
    return png;
}

// Writes image as name; a .gif name gets the one-colour GIF of the image's top-left pixel.
inline QString savePicture(const QImage &image, const QString &name)
{
    if (name.endsWith(QLatin1String(".gif")))
        return writeBytes(solidGif(image.size(), image.pixelColor(0, 0)), name);
    return save(image, name);
}

} // namespace PictureFixtures
