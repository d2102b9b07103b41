#pragma once

#include "editor/import/DrawingRaster.h"

#include <QList>

#include <thread>

// Decodes the compiled-in pictures a window shows first (Artwork::decodeAhead) and makes the
// window's drawing raster on a thread of its own, started before the application object:
// the decoding and the fresh memory it fills then fall in the time the application spends
// connecting to the display, and the window finds its pictures decoded and its raster made.
class PictureLoader
{
public:
    PictureLoader(QList<int> bitmapIds, QList<int> iconIds, QSize rasterSize = DrawingRaster::MainWindowSize);
    // Waits for the thread.
    ~PictureLoader();

    PictureLoader(const PictureLoader &) = delete;
    PictureLoader &operator=(const PictureLoader &) = delete;

    // Returns once every picture is decoded and the raster made.
    void wait();
    // The raster, a black one of the size asked for, once made; once.
    DrawingRaster takeRaster();

private:
    QSize m_rasterSize;
    DrawingRaster m_raster{QSize()}; // written by the thread, read after it ended
    std::thread m_decoding;
};
