#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

class PageBuffer;

// Decodes a JPEG file with libjpeg-turbo into the picture the platform's reader gives when
// asked for a reduced size: the same scale of the inverse DCT, the same colour conversion and
// upsampling, the same final smooth resampling, so the pixels are the same. It decodes only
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
    // The memory decode() needs at the chosen scale, the whole-image coefficient buffer of a
    // progressive or multi-scan file included.
    qint64 decodeBytes() const;
    // Decodes, on up to threads threads when the file allows it: a Format_Grayscale8 picture
    // for a grey file, Format_RGB32 otherwise, at the target size; null when the data cannot
    // be decoded.
    QImage decode(int threads);
    // True when the data ended before the picture did; the part not in the file is what
    // the decoder makes of missing data.
    bool cutShort() const { return m_cutShort; }

private:
    struct Session;
    class Strips;

    QImage decodeWhole();
    QImage decodeInStrips(int threads);
    QImage finish(QImage decoded) const;
    void readOnlyWhatIsNeeded();

    const PageBuffer &m_file;
    const QByteArray &m_data;
    std::unique_ptr<Session> m_header;
    QSize m_target;
    bool m_cutShort = false;
};
