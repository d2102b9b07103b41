#pragma once

#include <QtGlobal>

class PixelGrid;

// Turns sampled colours into on and off cells: grey conversion, the threshold, and the
// automatic choice of a threshold when a picture is opened.
class GreyThreshold
{
public:
    // Where the automatic threshold of a freshly opened picture starts: the sliders' start.
    static constexpr int AutomaticStart = 128;
    // Cells a freshly opened logo should have on at the chosen threshold, at least.
    static constexpr int AutomaticMinimumOn = 81;
    // The automatic threshold climbs in these steps and stays below AutomaticCeiling.
    static constexpr int AutomaticStep = 2;
    static constexpr int AutomaticCeiling = 254;

    // The grey form of one 0x00BBGGRR colour: the three weighted products 0.3 R, 0.59 G and
    // 0.11 B are each rounded to single precision and added; the lowest byte of the result
    // is that sum truncated (the grey value g), green and blue are the sum rounded to single
    // precision and then truncated. Pure white gives g = 254, grey 128 gives g = 127.
    static quint32 greyCell(quint32 colour);
    // The grey value g a colour converts to.
    static int greyValue(quint32 colour) { return int(greyCell(colour) & 0xFF); }
    // Replaces every cell by its grey form.
    static void toGrey(PixelGrid &grid);
    // Every cell whose lowest byte is below threshold becomes on (0), every other cell
    // white: 0 leaves the grid all off, 255 turns even pure white on.
    static void apply(PixelGrid &grid, int threshold);
    // For a grid in grey form: starting at start, the first threshold, in AutomaticStep
    // steps below AutomaticCeiling, that makes at least AutomaticMinimumOn cells on, or the
    // last one tried; the grid is thresholded with it and it is returned. A start at or
    // above the ceiling is returned lowered by one step.
    static int applyAutomatic(PixelGrid &grid, int start);

private:
    static int countOn(const PixelGrid &grid, int threshold);
};
