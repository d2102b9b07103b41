// CPictureButton: fitting a frame to the button, which frame each state shows, the text's
// colour and shift, transparency, and strips that cannot be used.

#include "widgets/PictureButton.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each pixel tells where it came from: red = column * 8, green = row * 12, blue = region.
QImage codedFrame(int width, int height, const QMargins &m)
{
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int col = x < m.left() ? 0 : (x >= width - m.right() ? 2 : 1);
            const int row = y < m.top() ? 0 : (y >= height - m.bottom() ? 2 : 1);
            frame.setPixel(x, y, qRgb(x * 8, y * 12, (row * 3 + col) * 25));
        }
    }
    return frame;
}

int region(QRgb pixel)
{
    return qBlue(pixel) / 25;
}

// A frame like those of the button strip: a flat fill and a one-pixel border.
QImage borderedFrame(int width, int height, QRgb fill, QRgb border)
{
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(border);
    QPainter(&frame).fillRect(1, 1, width - 2, height - 2, QColor(fill));
    return frame;
}

const QRgb kFills[5] = {qRgb(37, 73, 73), qRgb(62, 124, 132), qRgb(0, 74, 74),
                        qRgb(0, 174, 174), qRgb(200, 0, 0)};
const QRgb kBorder = qRgb(90, 150, 150);

QImage fiveFrameStrip(int frameWidth = 93, int frameHeight = 19)
{
    QImage strip(frameWidth * 5, frameHeight, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int frame = 0; frame < 5; ++frame)
        painter.drawImage(frame * frameWidth, 0, borderedFrame(frameWidth, frameHeight, kFills[frame], kBorder));
    return strip;
}

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int countColour(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000);
    return count;
}

// The leftmost column inside the focus rectangle holding a pixel that is not fill, i.e. text.
int firstTextColumn(const QImage &image, QRgb fill)
{
    const int inside = CPictureButton::kFocusInset + 1;
    for (int x = inside; x < image.width() - inside; ++x)
        for (int y = inside; y < image.height() - inside; ++y)
            if ((image.pixel(x, y) | 0xFF000000) != (fill | 0xFF000000))
                return x;
    return -1;
}

// A shown, active top-level holding one skinned button, so the button can take the focus.
struct ButtonHost {
    QWidget window;
    CPictureButton *button = new CPictureButton(QStringLiteral("&Send"), &window);
    CPictureButton *other = new CPictureButton(QStringLiteral("Other"), &window);
    bool active = false;

    ButtonHost()
    {
        window.resize(200, 80);
        button->setGeometry(10, 10, 75, 20);
        other->setGeometry(10, 40, 75, 20);
        button->setStrip(fiveFrameStrip(), 5, 1, 1, 1, 1);
        button->setTextColour(Qt::white);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        other->setFocus();
    }
};

} // namespace

TEST(PictureButtonTest, FittingKeepsCornersAndStretchesEdgesAndMiddle)
{
    struct Case {
        QSize frame;
        QMargins margins; // left, top, right, bottom
        QSize button;
    };
    const Case cases[] = {
        {{30, 20}, {8, 8, 17, 8}, {100, 40}}, // the default margins 8, 8, 8, 17
        {{30, 20}, {8, 8, 17, 8}, {27, 17}},  // smaller than the frame: the middle shrinks
        {{31, 19}, {1, 1, 1, 1}, {75, 23}},
        {{10, 6}, {0, 0, 0, 0}, {40, 30}},    // no margins: all middle
    };
    for (const Case &c : cases) {
        const QMargins &m = c.margins;
        const QImage frame = codedFrame(c.frame.width(), c.frame.height(), m);
        const QImage fitted = CPictureButton::fitFrame(frame, c.button, m);
        ASSERT_EQ(fitted.size(), c.button);
        const int w = c.button.width(), h = c.button.height();
        const int fw = frame.width(), fh = frame.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int col = x < m.left() ? 0 : (x >= w - m.right() ? 2 : 1);
                const int row = y < m.top() ? 0 : (y >= h - m.bottom() ? 2 : 1);
                const QRgb pixel = fitted.pixel(x, y);
                ASSERT_EQ(region(pixel), row * 3 + col) << x << "," << y;
                // Corners and the unstretched direction of edges are copied pixel for pixel.
                const int sourceX = col == 0 ? x : fw - (w - x);
                const int sourceY = row == 0 ? y : fh - (h - y);
                if (col != 1) {
                    ASSERT_EQ(qRed(pixel), qRed(frame.pixel(sourceX, 0))) << x << "," << y;
                }
                if (row != 1) {
                    ASSERT_EQ(qGreen(pixel), qGreen(frame.pixel(0, sourceY))) << x << "," << y;
                }
            }
        }
    }
}

TEST(PictureButtonTest, OnePixelMarginsKeepAOnePixelBorder)
{
    // A 50 x 14 dialog-unit button is 75 x 23 pixels. Bitmaps of few colours may come
    // indexed; they fit the same way.
    const QImage frame = borderedFrame(93, 19, kFills[0], kBorder);
    for (const QImage &source : {frame, frame.convertToFormat(QImage::Format_Indexed8)}) {
        const QImage fitted = CPictureButton::fitFrame(source, QSize(75, 23), QMargins(1, 1, 1, 1));
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 75; ++x) {
                const bool edge = x == 0 || y == 0 || x == 74 || y == 22;
                ASSERT_EQ(fitted.pixel(x, y) | 0xFF000000, (edge ? kBorder : kFills[0]) | 0xFF000000)
                    << source.format() << ": " << x << "," << y;
            }
        }
    }
}

TEST(PictureButtonTest, StripWithoutMarginsKeepsEightPixelBordersAndSeventeenOnTheRight)
{
    // Frame 0 of a two-frame strip tells each pixel's region; frame 1 is plain.
    const QImage coded = codedFrame(40, 30, QMargins(8, 8, 17, 8));
    QImage strip(80, 30, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter(&strip).drawImage(0, 0, coded);
    CPictureButton button;
    button.resize(100, 50);
    ASSERT_TRUE(button.setStrip(strip, 2));
    const QImage normal = button.image(CPictureButton::Normal);
    // Left border 8, top 8, right 17, bottom 8: the last column of each region.
    const std::pair<QPoint, int> probes[] = {
        {{7, 7}, 0}, {{8, 8}, 4}, {{82, 41}, 4}, {{83, 41}, 5}, {{82, 42}, 7}, {{99, 49}, 8}, {{83, 7}, 2},
    };
    for (const auto &[point, expected] : probes)
        EXPECT_EQ(region(normal.pixel(point)), expected) << point.x() << "," << point.y();
}

TEST(PictureButtonTest, StripFramesBecomeNormalPressedFocusedDisabled)
{
    CPictureButton button;
    button.resize(75, 20);
    ASSERT_TRUE(button.setStrip(fiveFrameStrip(), 5, 1, 1, 1, 1));
    EXPECT_TRUE(button.imagesReady());
    const std::pair<CPictureButton::Image, QRgb> expected[] = {
        {CPictureButton::Normal, kFills[0]},
        {CPictureButton::Pressed, kFills[1]},
        {CPictureButton::Focused, kFills[3]},
        {CPictureButton::Disabled, kFills[2]},
    };
    for (const auto &[image, fill] : expected) {
        EXPECT_EQ(button.image(image).size(), QSize(75, 20));
        EXPECT_EQ(button.image(image).pixel(37, 10), fill | 0xFF000000) << image;
    }
    // Resizing the button fits the frames again.
    button.show();
    button.resize(120, 30);
    EXPECT_EQ(button.image(CPictureButton::Normal).size(), QSize(120, 30));
}

TEST(PictureButtonTest, ButtonsGivenOneStripGetTheImagesOfTheirOwnSettings)
{
    // A first button of one strip, then a second of the same strip with one setting
    // changed, or with the strip's pixels changed in between; the second's images must be
    // those of a button given a copy of the strip (a different image) with its settings.
    struct Case {
        const char *what;
        int frames;
        QMargins margins; // left, top, right, bottom
        QSize size;
        bool repaintStrip;
    };
    const QMargins ones(1, 1, 1, 1);
    const Case cases[] = {
        {"the same settings", 5, ones, QSize(75, 20), false},
        {"other margins", 5, QMargins(2, 3, 4, 5), QSize(75, 20), false},
        {"another frame count", 3, ones, QSize(75, 20), false},
        {"another size", 5, ones, QSize(60, 24), false},
        {"the strip repainted", 5, ones, QSize(75, 20), true},
    };
    for (const Case &c : cases) {
        QImage strip = fiveFrameStrip();
        CPictureButton first;
        first.resize(75, 20);
        ASSERT_TRUE(first.setStrip(strip, 5, 1, 1, 1, 1)) << c.what;
        const QImage firstNormal = first.image(CPictureButton::Normal);
        if (c.repaintStrip)
            QPainter(&strip).fillRect(0, 0, strip.width(), strip.height(), QColor(kFills[4]));
        const QMargins &m = c.margins;
        CPictureButton second;
        second.resize(c.size);
        ASSERT_TRUE(second.setStrip(strip, c.frames, m.top(), m.bottom(), m.left(), m.right())) << c.what;
        CPictureButton reference;
        reference.resize(c.size);
        ASSERT_TRUE(reference.setStrip(strip.copy(), c.frames, m.top(), m.bottom(), m.left(), m.right()));
        for (int image = 0; image < CPictureButton::ImageCount; ++image) {
            const auto which = CPictureButton::Image(image);
            EXPECT_EQ(second.image(which), reference.image(which)) << c.what << ", image " << image;
        }
        EXPECT_EQ(first.image(CPictureButton::Normal), firstNormal) << c.what;
    }
}

TEST(PictureButtonTest, UnusableStripsLeaveTheImagesNotReady)
{
    struct Case {
        QImage strip;
        int frames;
    };
    const Case cases[] = {{QImage(), 5}, {fiveFrameStrip(), 0}, {fiveFrameStrip(), -1}, {QImage(3, 19, QImage::Format_RGB32), 5}};
    for (const Case &c : cases) {
        CPictureButton button(QStringLiteral("OK"));
        button.resize(75, 20);
        ASSERT_TRUE(button.setStrip(fiveFrameStrip(), 5));
        EXPECT_FALSE(button.setStrip(c.strip, c.frames)) << c.frames;
        EXPECT_FALSE(button.imagesReady());
        EXPECT_TRUE(button.image(CPictureButton::Normal).isNull());
        // Painted without images: text on the button face.
        const QImage shown = grabbed(button);
        EXPECT_EQ(shown.pixel(2, 2), button.palette().color(QPalette::Button).rgb());
    }
}

TEST(PictureButtonTest, NormalButtonShowsFrameZeroAndItsTextColour)
{
    ButtonHost host;
    const QImage shown = grabbed(*host.button);
    EXPECT_EQ(shown.pixel(3, 3), kFills[0] | 0xFF000000);
    EXPECT_GT(countColour(shown, qRgb(255, 255, 255)), 5); // white text
}

TEST(PictureButtonTest, DisabledButtonShowsFrameTwoAndGreyText)
{
    ButtonHost host;
    host.button->setEnabled(false);
    const QImage shown = grabbed(*host.button);
    EXPECT_EQ(shown.pixel(3, 3), kFills[2] | 0xFF000000);
    EXPECT_EQ(countColour(shown, qRgb(255, 255, 255)), 0);
    const QRgb grey = host.button->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
    EXPECT_GT(countColour(shown, grey), 5);
}

TEST(PictureButtonTest, FocusShowsFrameThreeWithADottedRectangleInside)
{
    ButtonHost host;
    ASSERT_TRUE(host.active);
    // The top and left rows of the rectangle, 3 pixels in, away from the text: every other
    // pixel in the text colour, the rest the frame's fill.
    const auto dotsAlongTheRectangle = [](const QImage &image) {
        const int inset = CPictureButton::kFocusInset;
        int white = 0;
        int fill = 0;
        for (int x = inset; x < image.width() - inset; ++x) {
            white += image.pixel(x, inset) == 0xFFFFFFFF;
            fill += image.pixel(x, inset) != 0xFFFFFFFF;
        }
        for (int y = inset; y < image.height() - inset; ++y) {
            white += image.pixel(inset, y) == 0xFFFFFFFF;
            fill += image.pixel(inset, y) != 0xFFFFFFFF;
        }
        return std::pair{white, fill};
    };
    const QImage unfocused = grabbed(*host.button);
    EXPECT_EQ(dotsAlongTheRectangle(unfocused).first, 0);

    host.button->setFocus();
    ASSERT_TRUE(host.button->hasFocus());
    const QImage shown = grabbed(*host.button);
    // The fill right up to the border is still the focused frame's.
    const QRect inside = shown.rect().adjusted(1, 1, -1, -1);
    for (const QPoint &p : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
        EXPECT_EQ(shown.pixel(p), kFills[3] | 0xFF000000) << p.x() << "," << p.y();
    const auto [white, fill] = dotsAlongTheRectangle(shown);
    const int length = shown.width() + shown.height() - 4 * CPictureButton::kFocusInset;
    EXPECT_GE(white, length / 2 - 2);
    EXPECT_GE(fill, length / 2 - 2);
}

TEST(PictureButtonTest, PressingShowsThePressedFrameAndShiftsTheText)
{
    ButtonHost host;
    ASSERT_TRUE(host.active);
    host.button->setFocus();
    const int focusedText = firstTextColumn(grabbed(*host.button), kFills[3]);
    QTest::mousePress(host.button, Qt::LeftButton);
    ASSERT_TRUE(host.button->isDown());
    const QImage pressed = grabbed(*host.button);
    EXPECT_EQ(pressed.pixel(2, 2), kFills[1] | 0xFF000000);
    // The text area loses 5 pixels on the left; centred in it, the text moves right.
    const int pressedText = firstTextColumn(pressed, kFills[1]);
    EXPECT_GE(pressedText - focusedText, 2);
    EXPECT_LE(pressedText - focusedText, 3);

    // Released outside the button: the focused frame again, and no click.
    int clicks = 0;
    QObject::connect(host.button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, QPoint(-30, -30));
    EXPECT_FALSE(host.button->isDown());
    EXPECT_EQ(grabbed(*host.button).pixel(2, 2), kFills[3] | 0xFF000000);
    EXPECT_EQ(clicks, 0);
}

TEST(PictureButtonTest, MagentaPixelsAreNotPainted)
{
    QImage strip = fiveFrameStrip();
    QPainter(&strip).fillRect(10, 5, 20, 8, QColor(255, 0, 255)); // inside the normal frame
    CPictureButton button;
    button.resize(93, 19);
    ASSERT_TRUE(button.setStrip(strip, 5, 1, 1, 1, 1));
    const QImage shown = grabbed(button);
    EXPECT_EQ(shown.pixel(15, 8), button.palette().color(QPalette::Button).rgb());
    EXPECT_EQ(shown.pixel(5, 8), kFills[0] | 0xFF000000);
}
