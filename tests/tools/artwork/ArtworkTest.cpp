// The compiled-in artwork: every picture the windows name is there at its size, the button
// strips have their fill colours, transparent colours sit where the windows expect them.

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

using namespace ArtworkIds;

namespace {

// Both carry full alpha, to match what opaque() returns.
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kWhite = 0xFFFFFFFF;

struct BitmapSize {
    int id;
    int width;
    int height;
};

const BitmapSize kBitmapSizes[] = {
    {kBitmapButtonStrip184, 465, 19},      {kBitmapMoveUpStrip231, 95, 25},
    {kBitmapMoveDownStrip232, 95, 25},     {kBitmapMsgBoxFace227, 280, 196},
    {kBitmapFigureSmiling133, 79, 106},    {kBitmapFigureSad134, 79, 106},
    {kBitmapFigureStartled135, 79, 106},   {kBitmapFigureQuestion137, 74, 106},
    {kBitmapDecoration144, 158, 499},      {kBitmapClipFrameLogo174, 75, 17},
    {kBitmapClipFramePicture175, 75, 31},  {kBitmapMainToolbar196, 7 * 16, 15},
    {kBitmapDrawingToolbar140, 7 * 16, 15}, {kBitmapPreviewToolbox1, 16, 15},
    {kBitmapPenWhite195, 14, 14},          {kBitmapPenBlack228, 14, 14},
    {kBitmapSeparator198, 150, 4},         {kBitmapSeparator199, 4, 150},
    {kBitmapSeparator200, 230, 4},         {kBitmapIndicatorIdle205, 12, 12},
    {kBitmapIndicatorActive207, 12, 12},   {kBitmapArrowHorizontal211, 22, 13},
    {kBitmapArrowVertical212, 13, 22},     {kBitmapLinkOff215, 16, 32},
    {kBitmapLinkOn216, 16, 32},            {kBitmapLinkBracket217, 8, 60},
};

const int kMenuPictures[] = {153, 155, 156, 158, 159, 161, 162, 163, 164,
                             165, 166, 167, 168, 169, 170, 171, 172, 173};

QRgb opaque(const QImage &image, int x, int y)
{
    // Forces alpha to 255 so that colours compare by red, green and blue alone: a fully
    // transparent yellow, 0x00FFFF00, still equals kYellow.
    return image.pixel(x, y) | 0xFF000000;
}

int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence the <=. The area
    // must lie within the image, as pixel() has no valid answer outside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += opaque(image, x, y) == colour;
    return count;
}

// The rows of one column where the arrow's white (or nearly white) stroke lies.
QList<int> strokeRows(const QImage &image, int x, const QRect &area)
{
    QList<int> rows;
    // Red alone tells stroke from ground, because the strips' fills have a red of 62 at most. Rows
    // are added from top to bottom, so first() is the highest and last() the lowest.
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (qRed(image.pixel(x, y)) > 180)
            rows.append(y);
    return rows;
}

} // namespace

TEST(ArtworkTest, EveryNamedBitmapHasItsSize)
{
    for (const BitmapSize &expected : kBitmapSizes) {
        const QImage image = Artwork::image(expected.id);
        // A missing picture comes back as a null image of size 0 by 0, so it fails here too.
        EXPECT_EQ(image.size(), QSize(expected.width, expected.height)) << "bitmap " << expected.id;
    }
    for (int id : kMenuPictures)
        EXPECT_EQ(Artwork::image(id).size(), QSize(16, 16)) << "menu picture " << id;
}

TEST(ArtworkTest, UnknownIdsGiveNothing)
{
    EXPECT_TRUE(Artwork::image(9999).isNull());
    EXPECT_TRUE(Artwork::pixmap(9999).isNull());
    EXPECT_TRUE(Artwork::icon(9999).isNull());
    // A cursor has no null state to test, so an unknown id is expected to give the plain arrow.
    EXPECT_EQ(Artwork::cursor(9999).shape(), Qt::ArrowCursor);
}

TEST(ArtworkTest, ButtonStripFramesHaveTheirFills)
{
    const QImage strip = Artwork::image(kBitmapButtonStrip184);
    const QRgb fills[] = {qRgb(37, 73, 73), qRgb(62, 124, 132), qRgb(0, 74, 74),
                          qRgb(0, 174, 174), qRgb(37, 73, 73)};
    // The strip is five frames of 93 by 19 side by side, 465 pixels wide. Leaving out the
    // one-pixel border, frame 2 covers columns 187 to 277 and rows 1 to 17, and all 1547 pixels
    // there must have the fill.
    for (int frame = 0; frame < 5; ++frame) {
        const QRect inside(frame * 93 + 1, 1, 91, 17);
        EXPECT_EQ(countPixels(strip, inside, fills[frame]), inside.width() * inside.height())
            << "frame " << frame;
        // One-pixel border in another colour.
        EXPECT_NE(opaque(strip, frame * 93 + 92, 18), fills[frame]) << "frame " << frame;
    }
    // The pressed frame has a black edge at the top and the left, not at the bottom.
    EXPECT_EQ(opaque(strip, 93 + 40, 0), 0xFF000000u);
    // Column 93 is the left edge of frame 1, the pressed one.
    EXPECT_EQ(opaque(strip, 93, 10), 0xFF000000u);
    EXPECT_NE(opaque(strip, 93 + 40, 18), 0xFF000000u);
    // The first and last frames must match in every pixel, border included, not just in their
    // fill.
    EXPECT_EQ(strip.copy(0, 0, 93, 19), strip.copy(4 * 93, 0, 93, 19));
}

TEST(ArtworkTest, MoveStripsCarryWhiteArrowsPointingTheirWay)
{
    const QImage up = Artwork::image(kBitmapMoveUpStrip231);
    const QImage down = Artwork::image(kBitmapMoveDownStrip232);
    const QRgb fills[] = {qRgb(37, 73, 73), qRgb(62, 124, 132), qRgb(0, 74, 74), qRgb(0, 174, 174)};
    // These strips are 95 pixels wide, so they hold five frames of 19; the first four are checked
    // here.
    for (int frame = 0; frame < 4; ++frame) {
        const QRect area(frame * 19, 0, 19, 25);
        for (const QImage *strip : {&up, &down}) {
            // A point near the top left corner, inside the border and clear of the arrow, shows
            // the fill.
            EXPECT_EQ(opaque(*strip, area.left() + 2, 2), fills[frame]) << "frame " << frame;
            EXPECT_GT(countPixels(*strip, area, kWhite), 20) << "frame " << frame;
        }
        // The chevrons meet at the middle column: highest there for up, lowest for down.
        const int middle = area.left() + 9, side = middle + 4;
        // Leaves out the frame's border so that a light edge is not taken for part of the stroke.
        // In frame 1 the middle column is 28 and the side column 32.
        const QRect inside = area.adjusted(1, 1, -1, -1);
        ASSERT_FALSE(strokeRows(up, middle, inside).isEmpty());
        ASSERT_FALSE(strokeRows(down, side, inside).isEmpty());
        // Rows count downwards, so the smaller number is the higher one: the up arrow's tip lies
        // above its arm, the down arrow's tip below.
        EXPECT_LT(strokeRows(up, middle, inside).first(), strokeRows(up, side, inside).first());
        EXPECT_GT(strokeRows(down, middle, inside).last(), strokeRows(down, side, inside).last());
    }
}

TEST(ArtworkTest, YellowLeavesTheGroundVisibleAroundFiguresFaceAndDecoration)
{
    for (int id : {kBitmapMsgBoxFace227, kBitmapFigureSmiling133, kBitmapFigureSad134,
                   kBitmapFigureStartled135, kBitmapFigureQuestion137, kBitmapDecoration144}) {
        const QImage image = Artwork::image(id);
        const int area = image.width() * image.height();
        const int yellow = countPixels(image, image.rect(), kYellow);
        // The bottom right corner must belong to the yellow ground.
        EXPECT_EQ(opaque(image, image.width() - 1, image.height() - 1), kYellow) << "bitmap " << id;
        // Between a tenth and nine tenths of the picture must be yellow, which catches both a lost
        // ground and an empty picture. For a figure of 79 by 106, that is more than 837 and fewer
        // than 7536 of 8374 pixels.
        EXPECT_GT(yellow, area / 10) << "bitmap " << id;
        EXPECT_LT(yellow, area * 9 / 10) << "bitmap " << id;
    }
}

TEST(ArtworkTest, ClipFramesAreAnOutlineOnWhite)
{
    for (int id : {kBitmapClipFrameLogo174, kBitmapClipFramePicture175}) {
        const QImage frame = Artwork::image(id);
        // Two pixels off each side leave room for the outline; of the 75 by 17 frame, 71 by 13
        // remain and must be wholly white.
        const QRect inside = frame.rect().adjusted(2, 2, -2, -2);
        EXPECT_EQ(countPixels(frame, inside, kWhite), inside.width() * inside.height()) << id;
        for (const QPoint &edge : {QPoint(0, 0), QPoint(frame.width() - 1, frame.height() - 1),
                                   QPoint(frame.width() / 2, 0), QPoint(0, frame.height() / 2)})
            EXPECT_NE(opaque(frame, edge.x(), edge.y()), kWhite) << id;
    }
}

TEST(ArtworkTest, CursorsHaveTheirHotSpots)
{
    for (const CursorHotSpot &spot : kCursorHotSpots) {
        const QCursor cursor = Artwork::cursor(spot.id);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << spot.id;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << spot.id;
        EXPECT_EQ(cursor.hotSpot(), QPoint(spot.x, spot.y)) << spot.id;
        // The hot spot lies on the drawn shape, where the user aims.
        const QImage image = cursor.pixmap().toImage();
        // Any alpha above zero counts as drawn, so a partly transparent edge pixel is accepted.
        EXPECT_GT(qAlpha(image.pixel(spot.x, spot.y)), 0) << spot.id;
    }
}

TEST(ArtworkTest, IconsComeInEverySize)
{
    for (int id : {kIconConverter128, kIconWizard131, kIconPreview1}) {
        const QIcon icon = Artwork::icon(id);
        ASSERT_FALSE(icon.isNull()) << id;
        QList<QSize> sizes;
        for (int size : kIconSizes)
            sizes.append(QSize(size, size));
        // Lists compare item by item, so the sizes must also come in the order of kIconSizes, with
        // none extra.
        EXPECT_EQ(icon.availableSizes(), sizes) << id;
    }
}

// A contact sheet of every picture, enlarged three times on the dialog teal, for people to
// look at; written below the build tree's screenshots/ folder.
TEST(ArtworkTest, WritesAContactSheet)
{
    // The order of this list ties each picture to its place: places and the final check use the
    // same index.
    QList<QImage> pictures;
    for (const BitmapSize &entry : kBitmapSizes)
        pictures.append(Artwork::image(entry.id));
    for (int id : kMenuPictures)
        pictures.append(Artwork::image(id));
    for (const CursorHotSpot &spot : kCursorHotSpots)
        pictures.append(Artwork::cursor(spot.id).pixmap().toImage());
    for (int id : {kIconConverter128, kIconWizard131, kIconPreview1})
        pictures.append(Artwork::icon(id).pixmap(48).toImage());

    constexpr int kScale = 3, kRowWidth = 1500, kGap = 12;
    QList<QRect> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const QImage &picture : pictures) {
        const QSize size = picture.size() * kScale;
        // Wraps to a new row when the picture would pass the right edge. The first strip is 1395
        // wide enlarged and leaves x at 1419; the next, 285 wide, would reach 1704, so it starts
        // again at x 12 and y 12 + 57 + 12 = 81. A picture wider than 496 pixels would not fit
        // even on a row of its own.
        if (x + size.width() > kRowWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.append(QRect(QPoint(x, y), size));
        x += size.width() + kGap;
        // The tallest picture sets the row's height, so the next row clears all of them.
        rowHeight = qMax(rowHeight, size.height());
    }
    // The last row's height is not yet in y, so it is added here with a bottom margin.
    QImage sheet(kRowWidth, y + rowHeight + kGap, QImage::Format_RGB32);
    sheet.fill(qRgb(62, 124, 132));
    // Smooth scaling stays off, so enlarging repeats pixels instead of blending neighbours; the
    // exact comparison at the end depends on it.
    QPainter painter(&sheet);
    for (int index = 0; index < pictures.size(); ++index)
        painter.drawImage(places[index], pictures[index]);
    // Ends the drawing before the sheet is saved and read.
    painter.end();
    const QString dir = QStringLiteral(VANTIRO_TEST_BINARY_DIR "/screenshots");
    // Saving does not create folders, so without this one there is no point in going on.
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(sheet.save(dir + "/artwork.png"));

    // Each picture stands at its place, every opaque pixel a block of three by three of its
    // colour.
    for (int index = 0; index < pictures.size(); ++index) {
        const QImage &picture = pictures[index];
        for (int py = 0; py < picture.height(); ++py) {
            for (int px = 0; px < picture.width(); ++px) {
                // Pixels that are not fully opaque let the teal through, so their colour on the
                // sheet differs from the picture's.
                if (qAlpha(picture.pixel(px, py)) != 255)
                    continue;
                // For a picture placed at (12, 12), its pixel (2, 1) covers columns 18 to 20 and
                // rows 15 to 17 of the sheet.
                const QRect block(places[index].topLeft() + QPoint(px, py) * kScale, QSize(kScale, kScale));
                for (int y = block.top(); y <= block.bottom(); ++y)
                    for (int x = block.left(); x <= block.right(); ++x)
                        ASSERT_EQ(sheet.pixel(x, y), picture.pixel(px, py))
                            << "picture " << index << " at " << px << "," << py;
            }
        }
    }
}
