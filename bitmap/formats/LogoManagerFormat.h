#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>

// ".nlm", the logo manager file: a 10-byte header, then the pixels one bit each, most
// significant bit first, 1 for on, each row padded to whole bytes. The header:
//   0  "NLM " (with the blank)      6  the image type (below)
//   4  version 1                    7  0
//   5  0                            8  width, 9 height (one byte each)
// Types: 0 operator logo, 1 caller group graphic, 2 startup image, 3 picture message.
// Operator logos and group graphics are read as logos and must have at most 14 rows,
// picture images are read as pictures, startup images by their height. Reading checks the
// signature, the version, the type, the size and the length.
class LogoManagerFormat
{
public:
    enum class ImageType : quint8 { Operator = 0, CallerGroup = 1, Startup = 2, Picture = 3 };
    static constexpr qsizetype kHeaderLength = 10;

    static FormatResult read(QByteArrayView bytes);
    // A logo is written as an operator logo, a picture as a picture message.
    static QByteArray write(const PixelGrid &grid);
};
