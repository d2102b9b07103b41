/*
 * Decodes logo and picture payloads into text, a network code and rows of characters.
 * operatorLogo() and pictureMessage() strip their own framing and pass the rest to otaBitmap(),
 * which checks the size before it touches the output rows.
 */
#include "tools/gateway/HandsetDecoder.h"

namespace {

// Plain char may be signed; the cast keeps a byte such as 0x8A at 138 in comparisons and shifts.
quint8 byteAt(const QByteArray &bytes, qsizetype i)
{
    return static_cast<quint8>(bytes.at(i));
}

// Bytes 14 F0 10 swap to "410F01", lose the filler to become "41001" and come out as "410 01".
QString networkCode(const QByteArray &threeBytes)
{
    QString digits;
    for (char byte : threeBytes) {
        const QString pair = QString::fromLatin1(QByteArray(1, byte).toHex().toUpper());
        digits += pair.at(1);
        digits += pair.at(0);
    }
    digits.remove(QLatin1Char('F'));
    return digits.left(3) + QLatin1Char(' ') + digits.mid(3);
}

} // namespace

bool HandsetDecoder::otaBitmap(const QByteArray &bytes, QStringList *rows, qsizetype *consumed)
{
    if (bytes.size() < 4 || byteAt(bytes, 0) != 0x00 || byteAt(bytes, 3) != 0x01)
        return false;
    const int width = byteAt(bytes, 1);
    const int height = byteAt(bytes, 2);
    // Rows are not padded to whole bytes; only the total is rounded up. A 10 by 3 bitmap has 30
    // bits and takes 4 bytes, and the first pixel of its second row is bit 10: byte 5 of the data,
    // mask 0x20.
    const qsizetype pixelBytes = (qsizetype(width) * height + 7) / 8;
    if (width == 0 || height == 0 || bytes.size() < 4 + pixelBytes)
        return false;
    rows->clear();
    for (int y = 0; y < height; ++y) {
        QString row;
        for (int x = 0; x < width; ++x) {
            const qsizetype bit = qsizetype(y) * width + x;
            const bool lit = byteAt(bytes, 4 + bit / 8) & (0x80 >> (bit % 8));
            row += lit ? QLatin1Char('#') : QLatin1Char('.');
        }
        rows->append(row);
    }
    if (consumed)
        *consumed = 4 + pixelBytes;
    return true;
}

bool HandsetDecoder::operatorLogo(const QByteArray &data, QString *network, QStringList *rows)
{
    if (data.size() < 3 || !otaBitmap(data.mid(3), rows))
        return false;
    *network = networkCode(data.left(3));
    return true;
}

bool HandsetDecoder::pictureMessage(const QByteArray &data, QString *text, QStringList *rows)
{
    if (data.isEmpty() || byteAt(data, 0) != 0x30)
        return false;
    bool haveBitmap = false;
    qsizetype at = 1;
    // One or two stray bytes at the end cannot form an item header; they end the loop and fail the
    // final size test.
    while (at + 3 <= data.size()) {
        const int type = byteAt(data, at);
        const qsizetype length = (qsizetype(byteAt(data, at + 1)) << 8) | byteAt(data, at + 2);
        at += 3;
        // `text` and `rows` may already be filled from earlier items when this fails, so callers
        // must not use them after false.
        if (at + length > data.size())
            return false;
        const QByteArray content = data.mid(at, length);
        if (type == 0x00)
            *text = QString::fromLatin1(content);
        else if (type == 0x02)
            haveBitmap = otaBitmap(content, rows);
        at += length;
    }
    return haveBitmap && at == data.size();
}
