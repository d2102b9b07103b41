#include "widgets/PictureButton.h"

#include "widgets/ColourKey.h"
#include "widgets/FocusRectangle.h"

#include <QHash>
#include <QPainter>

#include <array>

namespace {

// Frames of the strip in the order of CPictureButton::Image.
constexpr int kFrameOfImage[CPictureButton::ImageCount] = {0, 1, 3, 2};

// What the four images of a button depend on. A strip is known by its cache key, which
// Qt gives every image anew and changes whenever its pixels change.
struct FitKey
{
    qint64 strip;
    int frameCount;
    QMargins margins;
    QSize size;

    bool operator==(const FitKey &other) const = default;
};

size_t qHash(const FitKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.strip, key.frameCount, key.margins.left(), key.margins.top(),
                      key.margins.right(), key.margins.bottom(), key.size.width(), key.size.height());
}

using ButtonImages = std::array<QImage, CPictureButton::ImageCount>;

// Buttons of one size cut from one strip (a dialog's row of equal buttons) share their
// images: they are fitted and keyed once. GUI thread only, like the buttons.
class FittedImageCache
{
public:
    static const ButtonImages *find(const FitKey &key)
    {
        const auto found = entries().constFind(key);
        return found == entries().constEnd() ? nullptr : &*found;
    }

    static void insert(const FitKey &key, const ButtonImages &images)
    {
        // Resizing a button leaves its earlier sizes behind; a full cache starts again.
        if (entries().size() >= kCapacity)
            entries().clear();
        entries().insert(key, images);
    }

private:
    static constexpr qsizetype kCapacity = 64;

    static QHash<FitKey, ButtonImages> &entries()
    {
        static QHash<FitKey, ButtonImages> cache;
        return cache;
    }
};

} // namespace

CPictureButton::CPictureButton(QWidget *parent)
    : CPictureButton(QString(), parent)
{
}

CPictureButton::CPictureButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFont(buttonFont());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CPictureButton::setStrip(const QImage &strip, int frameCount, int top, int bottom, int left,
                              int right)
{
    m_ready = false;
    m_strip = QImage();
    m_frameCount = frameCount;
    m_margins = QMargins(left, top, right, bottom);
    if (strip.isNull() || frameCount < 1 || strip.width() / frameCount < 1) {
        update();
        return false;
    }
    m_stripKey = strip.cacheKey();
    m_strip = strip.convertToFormat(QImage::Format_RGB32);
    buildImages();
    return m_ready;
}

void CPictureButton::buildImages()
{
    const FitKey key{m_stripKey, m_frameCount, m_margins, size()};
    if (const ButtonImages *cached = FittedImageCache::find(key)) {
        std::copy(cached->begin(), cached->end(), m_images);
    } else {
        const int frameWidth = m_strip.width() / m_frameCount;
        for (int image = 0; image < ImageCount; ++image) {
            const int frame = qMin(kFrameOfImage[image], m_frameCount - 1);
            const QImage source = m_strip.copy(frame * frameWidth, 0, frameWidth, m_strip.height());
            m_images[image] = ColourKey::apply(fitFrame(source, size(), m_margins), kTransparent);
        }
        ButtonImages built;
        std::copy(std::begin(m_images), std::end(m_images), built.begin());
        FittedImageCache::insert(key, built);
    }
    m_ready = true;
    update();
}

void CPictureButton::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    update();
}

QImage CPictureButton::image(Image which) const
{
    return m_ready ? m_images[which] : QImage();
}

QImage CPictureButton::fitFrame(const QImage &frame, const QSize &size, const QMargins &margins)
{
    // Painted in a format a painter can draw into, whatever the frame's own format.
    QImage fitted(size, frame.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    fitted.fill(Qt::transparent);
    if (frame.isNull() || size.isEmpty())
        return fitted;
    const int l = margins.left(), t = margins.top(), r = margins.right(), b = margins.bottom();
    const int fw = frame.width(), fh = frame.height();
    const int w = size.width(), h = size.height();
    // Source and target columns and rows: border, middle, border.
    const int sx[3] = {0, l, fw - r}, sw[3] = {l, fw - l - r, r};
    const int sy[3] = {0, t, fh - b}, sh[3] = {t, fh - t - b, b};
    const int tx[3] = {0, l, w - r}, tw[3] = {l, w - l - r, r};
    const int ty[3] = {0, t, h - b}, th[3] = {t, h - t - b, b};
    QPainter painter(&fitted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (sw[col] <= 0 || sh[row] <= 0 || tw[col] <= 0 || th[row] <= 0)
                continue;
            painter.drawImage(QRect(tx[col], ty[row], tw[col], th[row]), frame,
                              QRect(sx[col], sy[row], sw[col], sh[row]));
        }
    }
    return fitted;
}

QFont CPictureButton::buttonFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QImage CPictureButton::currentImage(bool *shiftText) const
{
    *shiftText = false;
    if (hasFocus()) {
        *shiftText = isDown();
        return isDown() ? m_images[Pressed] : m_images[Focused];
    }
    return isEnabled() ? m_images[Normal] : m_images[Disabled];
}

void CPictureButton::paintEvent(QPaintEvent *)
{
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(palette().color(QPalette::Button));
    QPainter painter(&canvas);
    bool shiftText = false;
    const QImage picture = currentImage(&shiftText);
    if (m_ready) {
        // The pressed frame covers the focused one; drawing the focused frame first keeps
        // whatever the pressed frame leaves transparent.
        if (shiftText)
            painter.drawImage(0, 0, m_images[Focused]);
        painter.drawImage(0, 0, picture);
    }
    QRect textArea = rect();
    if (shiftText)
        textArea.setLeft(textArea.left() + kPressedTextShift);
    painter.setFont(font());
    painter.setPen(isEnabled() ? m_textColour
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     text());
    if (hasFocus())
        drawFocusRectangle(painter);
    painter.end();
    QPainter(this).drawImage(0, 0, canvas);
}

void CPictureButton::drawFocusRectangle(QPainter &painter) const
{
    FocusRectangle::draw(painter, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1),
                         m_textColour);
}

void CPictureButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // A widget hidden when its size is set gets that resize only when it is shown: the
    // images built then at that size stay.
    if (m_ready && m_images[Normal].size() != size())
        buildImages();
}
