#pragma once

#include <QList>

#include <thread>

// Decodes the compiled-in pictures a window shows first (Artwork::decodeAhead) on a thread of
// its own, started before the application object: the decoding and the fresh memory it
// fills then fall in the time the application spends connecting to the display, and the
// window finds its pictures decoded.
class PictureLoader
{
public:
    PictureLoader(QList<int> bitmapIds, QList<int> iconIds);
    // Waits for the thread.
    ~PictureLoader();

    PictureLoader(const PictureLoader &) = delete;
    PictureLoader &operator=(const PictureLoader &) = delete;

    // Returns once every picture is decoded.
    void wait();

private:
    std::thread m_decoding;
};
