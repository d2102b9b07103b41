#pragma once

#include "cli/ConversionRequest.h"

#include <QString>
#include <QStringList>

// Many conversions of the same request at once, one input to one output each, spread over
// the processor cores the program may use. Each file that fails gets one line on standard
// error naming it; the others are written all the same. On a terminal each finished file
// gets a line of progress on standard output. The outputs are flushed to disk together and
// take their places at the end, each whole or not at all.
class BatchConversion
{
public:
    // Converts inputs[i] into outputs[i]; true when every file was written.
    static bool run(const QStringList &inputs, const QStringList &outputs, const ConversionRequest &request);
};
