#pragma once

#include "editor/photo/PixelBuffer.h"

#include <QByteArray>
#include <QSize>

#include <memory>

class PageBuffer;

// Decodes a JPEG file with libjpeg-turbo as the platform's reader does when asked for a
// reduced size: the same scale of the inverse DCT, the same colour conversion and upsampling,
// so that the reader's smooth resampling of the result to the target gives the reader's
// pixels. It decodes only
// what that size needs: at an eighth of the size a progressive file's AC scans of components
// that keep one pixel per block are skipped unread, and a file with restart markers is cut
// into strips of whole restart intervals that decode on several threads at once.
class JpegDecoder
{
public:
    // file holds the whole file and outlives the decoder, which gives its pages back as it
    // reads them for the last time.
    explicit JpegDecoder(const PageBuffer &file);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder &) = delete;
    JpegDecoder &operator=(const JpegDecoder &) = delete;

    // True when head begins as a JPEG file does.
    static bool isJpeg(const QByteArray &head);

    // Reads the header; false when the file is not a JPEG the decoder takes.
    bool readHeader();
    // The picture's declared size; valid after readHeader().
    QSize size() const;
    // Chooses the scale for a picture kept at target; an invalid target decodes at full size.
    void setTarget(QSize target);
    // The memory decode() needs at the chosen scale, and its resampling to the target, the
    // whole-image coefficient buffer of a progressive or multi-scan file included.
    qint64 decodeBytes() const;
    // Decodes, on up to threads threads when the file allows it: a Grey picture for a grey
    // file, Rgb otherwise, at the smallest scale of the inverse DCT that still covers the
    // target (the target's size itself only when no resampling is left to do); null when the
    // data cannot be decoded.
    PixelBuffer decode(int threads);
    // True when the data ended before the picture did; the part not in the file is what
    // the decoder makes of missing data.
    bool cutShort() const { return m_cutShort; }

private:
    struct Session;
    class Strips;

    PixelBuffer decodeWhole();
    PixelBuffer decodeInStrips(int threads);
    void readOnlyWhatIsNeeded();

    const PageBuffer &m_file;
    const QByteArray &m_data;
    std::unique_ptr<Session> m_header;
    QSize m_target;
    bool m_cutShort = false;
};
