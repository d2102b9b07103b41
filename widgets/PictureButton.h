#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPushButton>

class QPainter;

// A push button painted from a strip of equal frames instead of the platform's look:
// frames 0, 1, 3 and 2 of the strip are the normal, pressed, focused and disabled images.
// Each frame is fitted to the button with its border (the margins) kept unscaled and the
// rest stretched; magenta pixels are left out. The text is drawn on one centred line in
// the text colour (grey while disabled), shifted 5 pixels right while pressed. While the
// button has the focus it shows the focused frame and, as the platform's buttons do, a
// dotted rectangle in the text colour 3 pixels inside its edge.
class CPictureButton : public QPushButton
{
    Q_OBJECT

public:
    enum Image { Normal = 0, Pressed, Focused, Disabled, ImageCount };

    static constexpr QRgb kTransparent = 0xFFFF00FF; // pure magenta
    static constexpr int kPressedTextShift = 5;
    static constexpr int kFocusInset = 3;

    explicit CPictureButton(QWidget *parent = nullptr);
    explicit CPictureButton(const QString &text, QWidget *parent = nullptr);

    // Cuts strip into frameCount frames (strip width / frameCount each, integer division)
    // and builds the four images at the button's current size, and again whenever the
    // button is resized. Margins are pixels kept unscaled at each border. Returns false,
    // leaving the images not ready, for a null strip, a frame count below 1 or a frame
    // narrower than one pixel.
    bool setStrip(const QImage &strip, int frameCount, int top = 8, int bottom = 8,
                  int left = 8, int right = 17);

    // The colour of the text in every state but disabled; black until set. Repaints.
    void setTextColour(const QColor &colour);
    QColor textColour() const { return m_textColour; }

    bool imagesReady() const { return m_ready; }
    // One of the four fitted images (null while not ready).
    QImage image(Image which) const;

    // Fits one frame (of any image format) to size: corners copied unscaled, edges
    // stretched along their length, the middle stretched both ways. Margins are left, top,
    // right, bottom. The result is RGB32, or ARGB32 for a frame with an alpha channel.
    static QImage fitFrame(const QImage &frame, const QSize &size, const QMargins &margins);

    // The button's font: the desktop's sans-serif, character height 12 pixels, normal weight.
    static QFont buttonFont();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildImages();
    QImage currentImage(bool *shiftText) const;
    void drawFocusRectangle(QPainter &painter) const;

    QImage m_strip;
    qint64 m_stripKey = 0; // the cache key of the strip as given, before its conversion
    int m_frameCount = 0;
    QMargins m_margins{8, 8, 17, 8};
    QImage m_images[ImageCount];
    bool m_ready = false;
    QColor m_textColour = Qt::black;
};
