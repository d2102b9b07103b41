#pragma once

#include "editor/photo/DecodeBudget.h"
#include "editor/photo/PixelBuffer.h"

#include <QSize>

class QFile;

// A JPEG file read for the editor's pictures: decoded, within the shared budget of decoding
// memory, at the size its picture is kept at (its own size, reduced on each axis to at most
// LargestTarget, the largest rectangle a picture is ever drawn into) or at the smallest scale
// of the inverse DCT above it, which the caller then resamples smoothly to that size.
class JpegFile
{
public:
    static constexpr QSize LargestTarget = QSize(231, 181);

    enum class Status {
        Decoded,
        CutShort,       // the data ended before the picture did; the rest is what the decoder makes of it
        NotDecoded,     // not a JPEG the decoder takes, or data it cannot decode
        LowOnResources, // the file cannot be mapped, or decoding would exceed the budget
    };

    struct Read
    {
        Status status = Status::NotDecoded;
        PixelBuffer picture; // null unless decoded (cut short or not)
        QSize declared;      // the picture's own size
        QSize kept;          // the size picture is to be resampled to
        // Holds the decoding memory, resampling included, until the read is dropped.
        DecodeBudget::Reservation reservation;

        bool decoded() const { return status == Status::Decoded || status == Status::CutShort; }
    };

    // The picture's kept size for its own size full.
    static QSize keptSize(QSize full) { return full.boundedTo(LargestTarget); }
    // Reads file, open for reading, on up to threads threads.
    static Read read(QFile &file, int threads);
};
