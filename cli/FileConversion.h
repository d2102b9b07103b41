#pragma once

#include "cli/ConversionRequest.h"

#include <QString>

class AtomicBatch;

// The conversion of one file into a logo or picture file, in the format of the output's
// extension. The input is either a logo file of any format, whose grid is carried over, or a
// picture, converted by the editor's own conversion exactly as Open Image, the kind switch,
// the "Full Image" slider, the stretch edits and a click in clip mode would convert it.
// A ".bmp" or ".png" counts as a logo file only when it holds a 1-bit image that fits the
// kind asked for (a logo placed at the top-left corner of a picture when a picture is
// asked for) and no option asks for a picture's conversion; any other is a picture.
// Each conversion has its own drawing surface, so conversions may run on several threads.
class FileConversion
{
public:
    // Writes output from input as asked; the reason when nothing was written, empty on
    // success, with what the image libraries said about the file. An output that exists is
    // replaced only by a complete file; with a batch, when the batch is committed.
    static QString run(const QString &input, const QString &output, const ConversionRequest &request,
                       AtomicBatch *batch = nullptr);

private:
    static QString convert(const QString &input, const QString &output, const ConversionRequest &request,
                           AtomicBatch *batch);
};
