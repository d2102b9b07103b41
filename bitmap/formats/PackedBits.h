#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

class PixelGrid;

// Images stored one bit per pixel, most significant bit first, row after row. Each row
// starts rowStrideBits after the one before (the width for a continuous bit stream, more
// when rows are padded); onBit is the bit value of an on pixel.
class PackedBits
{
public:
    struct Layout {
        int width = 0;
        int height = 0;
        qsizetype rowStrideBits = 0;
        bool onBit = true;
        bool bottomUp = false; // the last row comes first
    };

    // A continuous stream, and rows padded to whole bytes or to whole 32-bit words.
    static Layout continuous(int width, int height, bool onBit);
    static Layout bytePadded(int width, int height, bool onBit);
    static Layout wordPadded(int width, int height, bool onBit);

    // The bytes an image of this layout takes.
    static qsizetype byteCount(const Layout &layout);
    // Sets the layout's width x height cells at the grid's top-left corner from data, which
    // holds at least byteCount(layout) bytes; the other cells are left as they are.
    static void unpack(QByteArrayView data, const Layout &layout, PixelGrid &grid);
    // The whole grid in this layout (width and height must be the grid's); padding bits
    // are 0.
    static QByteArray pack(const PixelGrid &grid, const Layout &layout);
};
