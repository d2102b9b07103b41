/*
 * Reading checks the header's length and signature, takes the size and passes whatever follows the
 * header to AsciiPixels, which judges the pixels. Writing appends the header fields in file order,
 * then the characters.
 */
#include "bitmap/formats/GroupGraphicFormat.h"

#include "bitmap/formats/AsciiPixels.h"
#include "bitmap/formats/ByteReader.h"
#include "bitmap/formats/ImageFit.h"
#include "bitmap/formats/NokiaHeader.h"

FormatResult GroupGraphicFormat::read(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    if (const QString error = ImageFit::checkHeader(kHeaderLength, bytes.size()); !error.isEmpty())
        return FormatResult::failure(error);
    if (!reader.expect(QByteArrayView("NGG\0", 4)))
        return FormatResult::failure(QStringLiteral("not a group graphic file: it does not begin with \"NGG\" and a zero byte"));
    quint16 width = 0, height = 0;
    // Passes over the two bytes at 4. The results of these moves and reads are not tested because
    // the length check has already ensured 16 bytes.
    reader.seek(6);
    reader.readU16Le(width);
    reader.readU16Le(height);
    reader.seek(kHeaderLength);
    QByteArrayView pixels;
    reader.readBytes(reader.remaining(), pixels);
    return AsciiPixels::read(pixels, width, height);
}

QByteArray GroupGraphicFormat::write(const PixelGrid &grid)
{
    // The length is given so that the zero byte is kept; the literal alone would end after "NGG".
    QByteArray bytes("NGG\0", 4);
    NokiaHeader::appendU16Le(bytes, 1);
    NokiaHeader::appendSizeAndTrailer(bytes, grid);
    return bytes + AsciiPixels::write(grid);
}
