#pragma once

#include "bitmap/PixelGrid.h"

// How many cells of a grid are on, or hold one value, for expectations about whole grids.
inline int countOf(const PixelGrid &grid, quint32 value)
{
    int count = 0;
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            count += grid.at(row, col) == value ? 1 : 0;
    }
    return count;
}

inline int onCount(const PixelGrid &grid)
{
    return countOf(grid, PixelGrid::On);
}
