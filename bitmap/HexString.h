#pragma once

#include <QString>

class PixelGrid;

// The hexadecimal form of a bit string: one lower-case digit for every 4 characters.
class HexString
{
public:
    // Converts any bit text, taken in groups of 4 characters from its start. In a group the
    // characters weigh 8, 4, 2 and 1 and every character other than "0" counts as set. A
    // final group shorter than 4 characters still gives a digit, its missing characters
    // counting as unset ("1" gives "8", "11111" gives "f8"); empty text gives empty text.
    // The result holds whole bytes only when the text's length is a multiple of 8; callers
    // that need whole bytes check the length themselves.
    // This is the one conversion both the editor and the gateway plug-in use.
    static QString fromBits(const QString &bits);
    // The hexadecimal form of the grid's bit string: 260 digits for a logo, 512 for a picture.
    static QString fromGrid(const PixelGrid &grid);
};
