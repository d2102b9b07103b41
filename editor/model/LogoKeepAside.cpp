/*
 * Reduces a logo to on/off flags, then compares or rewrites a logo from them. The exact off colour
 * is not kept, so logos differing only there still match. All three grid methods refuse other
 * kinds first.
 */
#include "editor/model/LogoKeepAside.h"

#include "bitmap/PixelGrid.h"

bool LogoKeepAside::keep(const PixelGrid &logo)
{
    // The loops run over the logo's 14 rows, so without this test a picture's top half would be
    // recorded as a logo.
    if (logo.kind() != ImageKind::Logo)
        return false;
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < ImageKinds::kWidth; ++col)
            m_flags[row][col] = logo.isOn(row, col) ? 1 : 0;
    }
    return true;
}

bool LogoKeepAside::restore(PixelGrid &logo) const
{
    if (logo.kind() != ImageKind::Logo)
        return false;
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < ImageKinds::kWidth; ++col)
            logo.set(row, col, m_flags[row][col] == 1 ? PixelGrid::On : PixelGrid::OffColour);
    }
    return true;
}

bool LogoKeepAside::matches(const PixelGrid &logo) const
{
    if (logo.kind() != ImageKind::Logo)
        return false;
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < ImageKinds::kWidth; ++col) {
            // Fails on a difference either way: a cell switched on since, or one switched off.
            if ((m_flags[row][col] == 1) != logo.isOn(row, col))
                return false;
        }
    }
    return true;
}

quint32 LogoKeepAside::flag(int row, int col) const
{
    Q_ASSERT(row >= 0 && row < kHeight && col >= 0 && col < ImageKinds::kWidth);
    return m_flags[row][col];
}
