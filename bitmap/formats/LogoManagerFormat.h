#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".nlm", the logo manager file: a 10-byte header, then the pixels one bit each, most
// significant bit first, 1 for on, each row padded to whole bytes. The header, one byte
// a field after the signature:
//   0  "NLM " (with the blank)      6  the number of images less one
//   4  version 1                    7  width, 8 height
//   5  the image type (below)       9  1
// Types: 0 operator logo, 1 caller group graphic, 2 startup image, 3 picture message.
// Operator logos and group graphics are read as logos and must have at most 14 rows,
// picture images are read as pictures, startup images by their height. Reading checks the
// signature, the version, the type, that the file holds one image, the size and the
// length; byte 9 is read without a check.
class LogoManagerFormat
{
public:
    enum class ImageType : quint8 { Operator = 0, CallerGroup = 1, Startup = 2, Picture = 3 };
    static constexpr qsizetype kHeaderLength = 10;

    static FormatResult read(QByteArrayView bytes);
    // A logo is written as an operator logo, a picture as a picture message.
    static QByteArray write(const PixelGrid &grid);
};
