#include "editor/photo/PhotoConversion.h"
#include "bitmap/BitString.h"
#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "tests/editor/import/PictureFixtures.h"
#include "tests/editor/photo/JpegFixtures.h"

#include <gtest/gtest.h>

using namespace JpegFixtures;

namespace {

// The grid as its file holds it.
std::string bits(const PixelGrid &grid)
{
    return BitString::fromGrid(grid).toStdString();
}

// The editor's conversion of the picture at path: opened, and for a picture the kind
// switched to, as the window does.
PixelGrid editorGrid(const QString &path, ImageKind kind)
{
    DrawingRaster raster(ImageConverter::RasterExtent);
    ImageConverter converter(raster);
    PixelGrid logo(ImageKind::Logo);
    EXPECT_TRUE(converter.openImage(path, logo).ok());
    if (kind == ImageKind::Logo)
        return logo;
    PixelGrid picture(ImageKind::Picture);
    EXPECT_TRUE(converter.convertForKind(picture).ok());
    return picture;
}

// A picture for each way the automatic threshold ends: noise (a few steps up), black (at
// its start), a light grey (climbing far) and white (up to the ceiling); a diagonal edge
// that lies across the thumbnails' pixels; and a fine ramp through every grey, so that a
// colour one step off flips the cells at the threshold.
QImage content(int which, QSize size)
{
    QImage image = noisyPicture(size);
    const QColor plain[] = {Qt::black, QColor(200, 200, 200), Qt::white};
    if (which >= 1 && which <= 3)
        image.fill(plain[which - 1]);
    for (int y = 0; which >= 4 && y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int ramp = (x * 509 / std::max(1, size.width() - 1) + y * 3) % 256;
            const bool edge = x * size.height() > y * size.width();
            image.setPixel(x, y, which == 4 ? (edge ? 0xFF000000 : 0xFFFFFFFF) : qRgb(ramp, ramp, 255 - ramp));
        }
    }
    return image;
}

std::string name(QSize size, ImageKind kind, int which, const char *layout)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height())
        + (kind == ImageKind::Logo ? " logo " : " picture ") + std::to_string(which) + " " + layout;
}

// Grey photos that must be resampled after decoding are left to the editor's conversion.
bool taken(QSize size, const Layout &layout)
{
    return layout.colour != Colour::Grey || size.boundedTo(PictureFile::LargestTarget) == size;
}

void expectSameAsTheEditor(QSize size, int which, const char *what, const Layout &layout)
{
    const QString path = PictureFixtures::writeBytes(encode(content(which, size), layout), QStringLiteral("photo.jpg"));
    for (const ImageKind kind : {ImageKind::Logo, ImageKind::Picture}) {
        const std::optional<PixelGrid> grid = PhotoConversion::convert(path, kind, false);
        ASSERT_EQ(grid.has_value(), taken(size, layout)) << name(size, kind, which, what);
        if (grid) {
            EXPECT_EQ(bits(*grid), bits(editorGrid(path, kind))) << name(size, kind, which, what);
        }
    }
}

TEST(PhotoConversionTest, ConvertsAsTheEditorDoesAtEverySize)
{
    // Thumbnails grown and shrunk on each axis, single pixels, rows and columns, odd sizes,
    // the kept size's edges and photos decoded at a reduced scale and resampled.
    const QSize sizes[] = {{1, 1}, {1, 40}, {40, 1}, {13, 7}, {71, 13}, {72, 14}, {73, 29}, {100, 10},
                           {50, 100}, {160, 107}, {231, 181}, {232, 182}, {500, 97}, {97, 500}, {2001, 1469}};
    for (const QSize size : sizes)
        for (int which = 0; which < 6; ++which)
            expectSameAsTheEditor(size, which, "baseline 4:2:0", {});
}

TEST(PhotoConversionTest, ConvertsEveryKindOfJpegAsTheEditorDoes)
{
    const struct { const char *what; Layout layout; } layouts[] = {
        {"progressive 4:2:0", {.progressive = true}},
        {"baseline 4:4:4", {.lumaH = 1, .lumaV = 1}},
        {"grey", {.colour = Colour::Grey}},
        {"progressive grey", {.colour = Colour::Grey, .progressive = true}},
        {"CMYK", {.colour = Colour::Cmyk, .lumaH = 1, .lumaV = 1}},
        {"restart every MCU row", {.restartRows = 1}},
    };
    for (const auto &l : layouts)
        for (const QSize size : {QSize(160, 107), QSize(60, 9), QSize(703, 497)})
            expectSameAsTheEditor(size, 0, l.what, l.layout);
}

TEST(PhotoConversionTest, LeavesWhatItCannotConvertToTheEditor)
{
    const QByteArray jpeg = encode(noisyPicture(QSize(640, 480)), {});
    const QString cut = PictureFixtures::writeBytes(jpeg.left(jpeg.size() / 2), QStringLiteral("cut.jpg"));
    const QString png = PictureFixtures::save(noisyPicture(QSize(20, 20)), QStringLiteral("photo.png"));
    const QString broken = PictureFixtures::writeBytes(jpeg.left(200), QStringLiteral("broken.jpg"));
    for (const QString &path : {cut, png, broken, cut + QStringLiteral(".missing")})
        EXPECT_FALSE(PhotoConversion::convert(path, ImageKind::Logo, false)) << qPrintable(path);

    const std::optional<PixelGrid> accepted = PhotoConversion::convert(cut, ImageKind::Picture, true);
    ASSERT_TRUE(accepted);
    DrawingRaster raster(ImageConverter::RasterExtent);
    ImageConverter converter(raster);
    PixelGrid logo(ImageKind::Logo);
    EXPECT_EQ(converter.openImage(cut, logo).status(), PictureLoadResult::Status::CutShort);
    PixelGrid picture(ImageKind::Picture);
    converter.convertForKind(picture);
    EXPECT_EQ(bits(*accepted), bits(picture));
}

} // namespace
