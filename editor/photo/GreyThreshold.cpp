/*
 * Converts and thresholds cells in place: toGrey() leaves the grey value in the lowest byte, the
 * only one the threshold steps compare. Thresholding overwrites the greys, so another threshold
 * needs the grey grid again.
 */
#include "editor/photo/GreyThreshold.h"

#include "bitmap/PixelGrid.h"

namespace {

double weighted(double weight, quint32 channel)
{
    return static_cast<float>(weight * channel);
}

int lowestByte(quint32 cell)
{
    return int(cell & 0xFF);
}

} // namespace

quint32 GreyThreshold::greyCell(quint32 colour)
{
    const double sum = weighted(0.3, colour & 0xFF) + weighted(0.59, (colour >> 8) & 0xFF)
        + weighted(0.11, (colour >> 16) & 0xFF);
    const quint32 grey = static_cast<quint32>(sum);
    // Narrowing can lift a sum just under a whole number up to it: white adds up to slightly less
    // than 255, giving 254 in the lowest byte but 255 in the other two.
    const quint32 rounded = static_cast<quint32>(static_cast<float>(sum));
    return grey | rounded << 8 | rounded << 16;
}

void GreyThreshold::toGrey(PixelGrid &grid)
{
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            grid.set(row, col, greyCell(grid.at(row, col)));
    }
}

void GreyThreshold::apply(PixelGrid &grid, int threshold)
{
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            const bool dark = lowestByte(grid.at(row, col)) < threshold;
            grid.set(row, col, dark ? PixelGrid::On : PixelGrid::White);
        }
    }
}

int GreyThreshold::countOn(const PixelGrid &grid, int threshold)
{
    int count = 0;
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            count += lowestByte(grid.at(row, col)) < threshold ? 1 : 0;
    }
    return count;
}

int GreyThreshold::applyAutomatic(PixelGrid &grid, int start)
{
    int threshold = start;
    int count = 0;
    while (count < AutomaticMinimumOn && threshold < AutomaticCeiling) {
        count = countOn(grid, threshold);
        threshold += AutomaticStep;
    }
    // Undoes the step added after the last count: if 130 is the first to reach the minimum, the
    // loop ends at 132 and this returns to 130.
    threshold -= AutomaticStep;
    apply(grid, threshold);
    return threshold;
}
