/*
 * Makes JPEG test files in memory, so that tests need no stored pictures. A test draws a
 * repeatable noisy picture, describes the wanted file in a Layout, and encode() runs libjpeg over
 * the pixels row by row and returns the bytes. A default Layout gives a baseline colour file with
 * 4:2:0 sampling.
 */
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// JPEG files of every layout the decoder meets, written with libjpeg on the fly.
namespace JpegFixtures {

enum class Colour { Ycc, Grey, Cmyk };

struct Layout
{
    Colour colour = Colour::Ycc;
    int lumaH = 2; // sampling factors of the first component; the others are 1 x 1
    int lumaV = 2;
    bool progressive = false;
    int restartInterval = 0; // in MCUs
    int restartRows = 0;     // in MCU rows, when restartInterval is 0
};

// A photo-like picture: gradients with fine noise, so that every coefficient matters.
inline QImage noisyPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The fixed seed gives the same picture on every run. The top five bits of the state
            // are 0 to 31, so the noise lies between -16 and 15.
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 27) - 16;
            line[x] = qRgb(qBound(0, x * 255 / size.width() + noise, 255), qBound(0, y * 255 / size.height() - noise, 255),
                           qBound(0, ((x / 7) ^ (y / 5)) & 0xFF, 255));
        }
    }
    return image;
}

inline QByteArray encode(const QImage &picture, const Layout &layout)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The standard handler ends the process on a fatal libjpeg error, which is why no call below
    // is checked.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    const int components = layout.colour == Colour::Grey ? 1 : layout.colour == Colour::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = layout.colour == Colour::Grey ? JCS_GRAYSCALE : layout.colour == Colour::Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (layout.colour == Colour::Cmyk)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, 90, TRUE);
    // Set after the defaults and the colour space, since both write sampling factors of their own;
    // YCCK would otherwise keep its fourth component at 2 x 2.
    info.comp_info[0].h_samp_factor = components == 1 ? 1 : layout.lumaH;
    info.comp_info[0].v_samp_factor = components == 1 ? 1 : layout.lumaV;
    for (int c = 1; c < components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.restart_interval = unsigned(layout.restartInterval);
    // A nonzero row count makes libjpeg work out the interval at the start and replace
    // restart_interval, so a layout should set only one of them.
    info.restart_in_rows = layout.restartRows;
    // The scan script is built from the component count and colour space, so both must be final
    // here.
    if (layout.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(picture.width()) * size_t(components));
    while (info.next_scanline < info.image_height) {
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = in[x];
            JSAMPLE *o = &row[size_t(x) * size_t(components)];
            if (components == 1) {
                o[0] = JSAMPLE(qGray(p));
            } else {
                o[0] = JSAMPLE(qRed(p));
                o[1] = JSAMPLE(qGreen(p));
                o[2] = JSAMPLE(qBlue(p));
                // Black varies with the picture too, from 128 (red and blue both 255) to 255 (both
                // 0).
                if (components == 4)
                    o[3] = JSAMPLE(255 - (qRed(p) + qBlue(p)) / 4);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Flushes the last data and stores the final out and outSize, so neither may be read earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

} // namespace JpegFixtures
