/*
 * Reads and writes a short header followed by byte-padded rows of bits. Reading checks the header
 * fields, settles the grid's kind from the image type, checks the data length and leaves the bits
 * to PackedBits. The type itself is not kept in the result, so a caller group graphic that is read
 * and written again becomes an operator logo.
 */
#include "bitmap/formats/LogoManagerFormat.h"

#include "bitmap/formats/ByteReader.h"
#include "bitmap/formats/ImageFit.h"
#include "bitmap/formats/PackedBits.h"

namespace {

constexpr quint8 kVersion = 1;

// The types with a fixed kind return at once; a startup image falls out of the switch to the rule
// by height.
ImageKind kindOf(LogoManagerFormat::ImageType type, int height)
{
    switch (type) {
    case LogoManagerFormat::ImageType::Operator:
    case LogoManagerFormat::ImageType::CallerGroup:
        return ImageKind::Logo;
    case LogoManagerFormat::ImageType::Picture:
        return ImageKind::Picture;
    case LogoManagerFormat::ImageType::Startup:
        break;
    }
    return ImageFit::kindFor(height);
}

} // namespace

FormatResult LogoManagerFormat::read(QByteArrayView bytes)
{
    if (const QString error = ImageFit::checkHeader(kHeaderLength, bytes.size()); !error.isEmpty())
        return FormatResult::failure(error);
    ByteReader reader(bytes);
    if (!reader.expect("NLM "))
        return FormatResult::failure(QStringLiteral("not a logo manager file: it does not begin with \"NLM \""));
    quint8 version = 0, type = 0, moreImages = 0, width = 0, height = 0;
    // The header's length is already checked, so these reads cannot fail and their results are not
    // tested.
    reader.readU8(version);
    reader.readU8(type);
    reader.readU8(moreImages);
    reader.readU8(width);
    reader.readU8(height);
    reader.seek(kHeaderLength);
    if (version != kVersion)
        return FormatResult::failure(QStringLiteral("the version is %1; only %2 is known").arg(version).arg(kVersion));
    // Must come before the cast to ImageType below, so that kindOf sees only the four known
    // values.
    if (type > quint8(ImageType::Picture))
        return FormatResult::failure(QStringLiteral("the image type is %1; only 0 to 3 are known").arg(type));
    // The field counts the images after the first, hence the 1 added in the message: a value of 2
    // means 3 images.
    if (moreImages != 0)
        return FormatResult::failure(
            QStringLiteral("the file holds %1 images; only files of one image are read").arg(int(moreImages) + 1));
    if (const QString error = ImageFit::checkSize(width, height); !error.isEmpty())
        return FormatResult::failure(error);
    const ImageKind kind = kindOf(ImageType(type), height);
    // checkSize allows a picture's 28 rows, so an operator logo of 72 x 20 gets this far; it is
    // refused here because its rows would not fit a logo grid.
    if (height > ImageKinds::height(kind))
        return FormatResult::failure(
            QStringLiteral("inconsistent: a logo image has at most %1 rows, this one has %2")
                .arg(ImageKinds::height(kind))
                .arg(height));

    const PackedBits::Layout layout = PackedBits::bytePadded(width, height, true);
    // No tail is allowed, so the length must match exactly: 72 x 14 takes 9 bytes a row, 126 in
    // all. This also gives unpack the bytes it requires.
    if (const QString error = ImageFit::checkLength(PackedBits::byteCount(layout), reader.remaining()); !error.isEmpty())
        return FormatResult::failure(error);
    PixelGrid grid(kind);
    PackedBits::unpack(bytes.sliced(kHeaderLength), layout, grid);
    return FormatResult::success({grid, std::nullopt});
}

QByteArray LogoManagerFormat::write(const PixelGrid &grid)
{
    const ImageType type = grid.kind() == ImageKind::Logo ? ImageType::Operator : ImageType::Picture;
    QByteArray bytes("NLM ");
    bytes.append(char(kVersion)).append(char(type)).append(char(0));
    // One byte holds each size, as a grid is no larger than 72 x 28.
    bytes.append(char(grid.width())).append(char(grid.height())).append(char(1));
    return bytes + PackedBits::pack(grid, PackedBits::bytePadded(grid.width(), grid.height(), true));
}
