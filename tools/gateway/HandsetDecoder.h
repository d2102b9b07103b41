#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Turns the binary payloads of Smart Messaging into what a handset shows: OTA bitmaps as
// rows of '#' (lit) and '.' (dark). Every decoder checks lengths and returns false for data
// it cannot read, never reading past the end.
class HandsetDecoder
{
public:
    // An OTA bitmap (info 0x00, width, height, depth 1, then the pixels row by row, most
    // significant bit first). `consumed` gets the bytes it took.
    static bool otaBitmap(const QByteArray &bytes, QStringList *rows, qsizetype *consumed = nullptr);
    // Operator logo data: 3 bytes of network code (digits in swapped pairs, "F" filler) and
    // an OTA bitmap. `network` becomes "MCC MNC", e.g. "410 01".
    static bool operatorLogo(const QByteArray &data, QString *network, QStringList *rows);
    // Picture message data: version 0x30, then items of type, 16-bit length and content;
    // type 0x00 is Latin-1 text, type 0x02 an OTA bitmap. Unknown items are skipped.
    static bool pictureMessage(const QByteArray &data, QString *text, QStringList *rows);
};
