#pragma once

#include "editor/import/MulDiv.h"
#include "tests/support/TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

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
    QSize px;
    for (int w = 1; w <= 2 * display.width() && !px.width(); ++w)
        px.setWidth(displayWidth(w) == display.width() ? w : 0);
    for (int h = 1; h <= 2 * display.height() && !px.height(); ++h)
        px.setHeight(displayHeight(h) == display.height() ? h : 0);
    EXPECT_TRUE(px.width() > 0 && px.height() > 0) << "no picture is shown at that size";
    return px;
}

} // namespace PictureFixtures
