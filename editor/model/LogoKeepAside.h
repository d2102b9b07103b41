#pragma once

#include "bitmap/ImageKind.h"

#include <QtGlobal>

#include <array>

class PixelGrid;

// A copy of the logo's on pixels, kept while the main window is inactive or hidden and put
// back when it returns: one flag per logo cell, 1 for on and 0 for off, all 0 at first.
// Only logo grids are taken; the picture grid is never kept aside.
class LogoKeepAside
{
public:
    // Records which cells of the logo are on. Returns false and keeps the old flags when the
    // grid is not a logo.
    bool keep(const PixelGrid &logo);
    // Rewrites the logo from the flags: 1 becomes 0 (on), 0 becomes OffColour. Returns false
    // and leaves the grid alone when it is not a logo.
    bool restore(PixelGrid &logo) const;
    // True when the logo's on cells are exactly the kept ones; false for any other grid.
    bool matches(const PixelGrid &logo) const;
    // The flag of one cell; callers keep the cell inside the logo.
    quint32 flag(int row, int col) const;

private:
    static constexpr int kHeight = ImageKinds::height(ImageKind::Logo);

    std::array<std::array<quint32, ImageKinds::kWidth>, kHeight> m_flags{};
};
