#pragma once

#include "bitmap/NetworkCode.h"
#include "bitmap/PixelGrid.h"
#include "bitmap/Result.h"

#include <optional>

// What a logo file reader reads: the grid (its kind is the image's kind) and, for formats
// that carry one, the network code.
struct LogoRead {
    PixelGrid grid;
    std::optional<NetworkCode> network;

    ImageKind kind() const { return grid.kind(); }
};

// A logo file read, or, when the file cannot be read, the readable reason.
using FormatResult = Result<LogoRead>;
