/*
 * Keeps an image's colours in one flat row-major array; single cells are reached through index(),
 * while whole-grid operations walk the array.
 */
#include "bitmap/PixelGrid.h"

#include <algorithm>

PixelGrid::PixelGrid(ImageKind kind)
    : m_kind(kind)
    , m_cells(static_cast<size_t>(ImageKinds::cellCount(kind)), OffColour)
{
}

int PixelGrid::index(int row, int col) const
{
    Q_ASSERT(contains(row, col));
    return row * ImageKinds::kWidth + col;
}

bool PixelGrid::contains(int row, int col) const
{
    return row >= 0 && row < height() && col >= 0 && col < width();
}

quint32 PixelGrid::at(int row, int col) const
{
    return m_cells[static_cast<size_t>(index(row, col))];
}

void PixelGrid::set(int row, int col, quint32 value)
{
    m_cells[static_cast<size_t>(index(row, col))] = value;
}

void PixelGrid::fill(quint32 value)
{
    std::fill(m_cells.begin(), m_cells.end(), value);
}

void PixelGrid::copyFrom(const PixelGrid &other)
{
    // The copy brings the other grid's cell count while m_kind stays, so differing kinds would
    // break index().
    Q_ASSERT(other.m_kind == m_kind);
    m_cells = other.m_cells;
}

// Equality compares raw colours, so grids with the same on cells can differ until both are
// normalised.
void PixelGrid::normalise()
{
    for (quint32 &cell : m_cells) {
        if (cell != On)
            cell = OffColour;
    }
}

bool PixelGrid::anyOn() const
{
    return std::find(m_cells.begin(), m_cells.end(), On) != m_cells.end();
}
