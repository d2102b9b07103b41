#pragma once

#include "bitmap/PixelGrid.h"

#include <QString>

#include <optional>

// The network an operator logo belongs to: mobile country code and mobile network code,
// each 0 to 999.
struct NetworkCode {
    int mcc = 0;
    int mnc = 0;

    static constexpr int kMaximum = 999;
    bool isValid() const { return mcc >= 0 && mcc <= kMaximum && mnc >= 0 && mnc <= kMaximum; }
    bool operator==(const NetworkCode &other) const = default;
};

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
