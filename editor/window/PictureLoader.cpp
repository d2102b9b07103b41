#include "editor/window/PictureLoader.h"

#include "resources/Artwork.h"

PictureLoader::PictureLoader(QList<int> bitmapIds, QList<int> iconIds, QSize rasterSize)
    : m_rasterSize(rasterSize)
    , m_decoding([this, bitmapIds = std::move(bitmapIds), iconIds = std::move(iconIds)] {
        Artwork::decodeAhead(bitmapIds, iconIds);
        m_raster = DrawingRaster(m_rasterSize);
    })
{
}

PictureLoader::~PictureLoader()
{
    wait();
}

void PictureLoader::wait()
{
    if (m_decoding.joinable())
        m_decoding.join();
}

DrawingRaster PictureLoader::takeRaster()
{
    wait();
    // Moved out, not copied: a copy shared with this one would be copied again, into fresh
    // memory, at the window's first drawing.
    return std::move(m_raster);
}
