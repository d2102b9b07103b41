#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// The off-screen surface of one drawing window: a Format_RGB32 image of the client area's
// size. Everything the window shows is drawn into it, the window only copies it to the
// screen, and the conversion samples its pixels. Colours cross this interface as the
// system's 0x00BBGGRR values; QRgb appears only inside.
class DrawingRaster
{
public:
    // The colour a pixel read outside the surface gives.
    static constexpr quint32 InvalidColour = 0xFFFFFFFF;
    // The logical pixels per inch of the surface on both axes.
    static constexpr int LogicalDpi = 96;
    // The main window's client area.
    static constexpr QSize MainWindowSize = QSize(680, 570);

    // A surface of the given size filled with black.
    explicit DrawingRaster(QSize size = MainWindowSize);

    QSize size() const { return m_image.size(); }
    // Logical pixels per inch, as picture sizes are converted with.
    int logicalDpiX() const { return LogicalDpi; }
    int logicalDpiY() const { return LogicalDpi; }
    // The surface as drawn so far, for copying to the screen.
    const QImage &image() const { return m_image; }

    static QRgb toRgb(quint32 colour);
    static quint32 fromRgb(QRgb rgb);

    // The colour at (x, y), or InvalidColour outside the surface.
    quint32 pixel(int x, int y) const;
    // Sets one pixel; writes outside the surface are ignored.
    void setPixel(int x, int y, quint32 colour);
    // Fills the part of area that lies on the surface.
    void fill(const QRect &area, quint32 colour);
    // Joins the points by straight lines with a solid pen of the given width, centred on the
    // lines and not smoothed.
    void drawPolyline(const QList<QPoint> &points, quint32 colour, int penWidth);
    // Draws picture reduced or enlarged to cover target exactly, averaging the source pixels
    // that fall into each target pixel; transparent parts of the picture leave the surface
    // as it was. An empty target or a null picture draws nothing.
    void drawStretched(const QRect &target, const QImage &picture);
    // Copies bitmap with its top-left corner at topLeft, leaving the surface unchanged where
    // the bitmap holds the transparent colour.
    void drawTransparent(QPoint topLeft, const QImage &bitmap, quint32 transparentColour);

private:
    QImage m_image;
};
