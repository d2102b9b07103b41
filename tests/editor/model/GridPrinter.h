#pragma once

#include "bitmap/PixelGrid.h"

#include <ostream>

// Lets failing expectations show a grid row by row: '#' on, '.' OffColour, 'w' white and
// '?' any other off value.
inline void PrintTo(const PixelGrid &grid, std::ostream *out)
{
    for (int row = 0; row < grid.height(); ++row) {
        *out << '\n';
        for (int col = 0; col < grid.width(); ++col) {
            const quint32 cell = grid.at(row, col);
            *out << (cell == PixelGrid::On ? '#' : cell == PixelGrid::OffColour ? '.' : cell == PixelGrid::White ? 'w' : '?');
        }
    }
}
