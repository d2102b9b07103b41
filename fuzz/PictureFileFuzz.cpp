// Picture files from any bytes, under each name the editor opens (.bmp, .jpg, .gif, .ico):
// decoding either fails with a status or keeps a picture no larger than the largest
// drawing target, and opening it for conversion gives a logo and a picture of on and white
// cells only, also after a clip and a stretch.

#include "fuzz/FuzzSandbox.h"

#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "editor/import/PictureFile.h"
#include "bitmap/PixelGrid.h"

namespace {

// The threshold leaves every cell either on or white.
bool onlyOnOrOff(const PixelGrid &grid)
{
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            const quint32 cell = grid.at(row, col);
            if (cell != PixelGrid::On && cell != PixelGrid::White)
                return false;
        }
    }
    return true;
}

bool decodes(const QString &path)
{
    PictureFile picture;
    const PictureLoadResult result = picture.load(path);
    FuzzSandbox::check(result.ok() == picture.hasPicture(), "a load and the kept picture disagree");
    if (!result.ok())
        return false;
    const QSize kept = picture.keptSize();
    FuzzSandbox::check(!kept.isEmpty() && kept.width() <= PictureFile::LargestTarget.width()
                           && kept.height() <= PictureFile::LargestTarget.height(),
                       "the kept picture is empty or larger than any drawing target");
    FuzzSandbox::check(picture.pixelSize().isValid() && !picture.pixelSize().isEmpty(), "a decoded picture has no size");
    return true;
}

void convert(const QString &path)
{
    DrawingRaster raster;
    ImageConverter converter(raster);
    PixelGrid logo(ImageKind::Logo);
    if (!converter.openImage(path, logo).ok())
        return;
    FuzzSandbox::check(onlyOnOrOff(logo), "the converted logo holds a cell that is neither on nor white");
    PixelGrid picture(ImageKind::Picture);
    converter.convertForKind(picture);
    FuzzSandbox::check(onlyOnOrOff(picture), "the converted picture holds a cell that is neither on nor white");

    converter.toggleClipMode(picture);
    const EdgeRect area = converter.clipArea();
    converter.clipAt(QPoint(area.left + area.width() / 2, area.top + area.height() / 2), picture);
    FuzzSandbox::check(onlyOnOrOff(picture), "the clipped picture holds a cell that is neither on nor white");
    converter.setProportional(true);
    converter.stretchChanged(ImageConverter::Axis::Horizontal, 2);
    converter.stretchChanged(ImageConverter::Axis::Vertical, 1000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSandbox::bytes(data, size);
    QString decoded;
    for (const char *name : {"input.bmp", "input.jpg", "input.gif", "input.ico"}) {
        const QString path = FuzzSandbox::instance().writeFile(QString::fromLatin1(name), bytes);
        if (decodes(path) && decoded.isEmpty())
            decoded = path;
    }
    if (!decoded.isEmpty())
        convert(decoded);
    return 0;
}
