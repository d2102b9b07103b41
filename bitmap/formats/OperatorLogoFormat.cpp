/*
 * Reading takes the network code and size from the header, has AsciiPixels read the rest, and adds
 * the code to the result that comes back. Writing turns the code's text into numbers and appends
 * the fields in file order, followed by the whole grid.
 */
#include "bitmap/formats/OperatorLogoFormat.h"

#include "bitmap/formats/AsciiPixels.h"
#include "bitmap/formats/ByteReader.h"
#include "bitmap/formats/ImageFit.h"
#include "bitmap/formats/NokiaHeader.h"

FormatResult OperatorLogoFormat::read(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    if (const QString error = ImageFit::checkHeader(kHeaderLength, bytes.size()); !error.isEmpty())
        return FormatResult::failure(error);
    if (!reader.expect(QByteArrayView("NOL\0", 4)))
        return FormatResult::failure(QStringLiteral("not an operator logo file: it does not begin with \"NOL\" and a zero byte"));
    quint16 mcc = 0, mnc = 0, width = 0, height = 0;
    // The 20 bytes are already ensured, so the moves and reads below are not tested.
    reader.seek(6);
    reader.readU16Le(mcc);
    reader.readU16Le(mnc);
    reader.readU16Le(width);
    reader.readU16Le(height);
    const NetworkCode network = NetworkCode::fromNumbers(mcc, mnc);
    // The 16-bit fields can hold up to 65535, so the code is checked before the pixels are read.
    if (!network.isValid())
        return FormatResult::failure(QStringLiteral("the network code %1 is out of range (MCC up to 999, MNC up to 999)")
                                         .arg(network.text()));
    reader.seek(kHeaderLength);
    QByteArrayView pixels;
    reader.readBytes(reader.remaining(), pixels);
    FormatResult result = AsciiPixels::read(pixels, width, height);
    // AsciiPixels leaves the code empty; it is filled in only when there is an image to attach it
    // to.
    if (result.ok())
        result.value().network = network;
    return result;
}

QByteArray OperatorLogoFormat::write(const PixelGrid &grid, const NetworkCode &network)
{
    // The caller must ensure this; the assertion tests it in debug builds. toUInt gives 0 for text
    // that is not a number, which would be written as a code.
    Q_ASSERT(network.fitsLogo());
    QByteArray bytes("NOL\0", 4);
    NokiaHeader::appendU16Le(bytes, 1);
    NokiaHeader::appendU16Le(bytes, quint16(network.mcc.toUInt()));
    NokiaHeader::appendU16Le(bytes, quint16(network.mnc.toUInt()));
    NokiaHeader::appendSizeAndTrailer(bytes, grid);
    return bytes + AsciiPixels::write(grid);
}
