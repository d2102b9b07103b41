#pragma once

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// Files the command line tests hand to the program, written by hand rather than by it.
namespace CliFixtures {

// A pattern without symmetry, so that a flipped, shifted or transposed grid shows.
inline bool patternOn(int row, int col)
{
    return (row * 7 + col * 3) % 5 == 0 || (row == 0 && col < 9);
}

inline PixelGrid patternGrid(ImageKind kind)
{
    PixelGrid grid(kind);
    for (int row = 0; row < grid.height(); ++row)
        for (int col = 0; col < grid.width(); ++col)
            if (patternOn(row, col))
                grid.set(row, col, PixelGrid::On);
    return grid;
}

inline QString writeBytes(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// A PNG whose image data stops after its first bytes, so that libpng fails on it.
inline QByteArray truncatedPng(QSize size = QSize(64, 64))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) & 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.left(png.indexOf("IDAT") + 10) + png.right(12); // then IEND
}

// Our own logo or picture file of the pattern: the header and one '1' or '0' per cell.
inline QString patternFile(const QString &folder, ImageKind kind)
{
    return writeBytes(folder, kind == ImageKind::Logo ? QStringLiteral("pattern.vtl") : QStringLiteral("pattern.vtp"),
                      BitString::fromGrid(patternGrid(kind)).toLatin1());
}

// A photo-like picture: black on the left half, white on the right.
inline QString halfBlackPicture(const QString &folder, const QString &name, QSize size = QSize(240, 120))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(image.save(path, nullptr, 95)) << path.toStdString();
    return path;
}

// The cells as text, '#' for on and '.' for off, one line per row.
inline QString cells(const PixelGrid &grid)
{
    QString text;
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            text += grid.isOn(row, col) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace CliFixtures
