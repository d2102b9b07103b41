#pragma once

#include "bitmap/NetworkCode.h"
#include "bitmap/PixelGrid.h"

#include <QString>

#include <optional>

// What a logo file reader gives: the grid (its kind is the image's kind) and, for formats
// that carry one, the network code; or, when the file cannot be read, nothing but a
// readable reason.
struct FormatResult {
    PixelGrid grid;
    std::optional<NetworkCode> network;
    QString error; // empty exactly when the file was read

    bool ok() const { return error.isEmpty(); }
    ImageKind kind() const { return grid.kind(); }

    static FormatResult read(const PixelGrid &grid, std::optional<NetworkCode> network = std::nullopt)
    {
        return {grid, network, {}};
    }
    static FormatResult failure(const QString &error) { return {PixelGrid(), std::nullopt, error}; }
};
