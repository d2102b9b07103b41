#pragma once

#include "bitmap/ImageKind.h"

#include <QtGlobal>

#include <vector>

// One editable image: height(kind) rows of exactly 72 cells, row 0 at the top, column 0 at
// the left. A cell holds a 0x00BBGGRR colour; it is on (black, lit on the handset) exactly
// when it holds 0, and off for every other value.
class PixelGrid
{
public:
    static constexpr quint32 OffColour = 0x00979894; // red 148, green 152, blue 151
    static constexpr quint32 White = 0x00FFFFFF;
    static constexpr quint32 On = 0;

    // A grid of the kind with every cell OffColour.
    explicit PixelGrid(ImageKind kind = ImageKind::Logo);

    ImageKind kind() const { return m_kind; }
    int width() const { return ImageKinds::kWidth; }
    int height() const { return ImageKinds::height(m_kind); }

    // Callers keep row and column inside the grid; both are checked in debug builds.
    quint32 at(int row, int col) const;
    bool isOn(int row, int col) const { return at(row, col) == On; }
    void set(int row, int col, quint32 value);
    // True when (row, col) lies inside the grid.
    bool contains(int row, int col) const;

    void fill(quint32 value);
    // Cell-by-cell copy of a grid of the same kind.
    void copyFrom(const PixelGrid &other);
    // Rewrites every non-zero cell to OffColour.
    void normalise();
    // True when at least one cell is on.
    bool anyOn() const;

    bool operator==(const PixelGrid &other) const = default;

private:
    int index(int row, int col) const;

    ImageKind m_kind;
    std::vector<quint32> m_cells;
};
