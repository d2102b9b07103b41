#include "editor/window/PictureLoader.h"

#include "resources/Artwork.h"

PictureLoader::PictureLoader(QList<int> bitmapIds, QList<int> iconIds)
    : m_decoding([bitmapIds = std::move(bitmapIds), iconIds = std::move(iconIds)] {
        Artwork::decodeAhead(bitmapIds, iconIds);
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
