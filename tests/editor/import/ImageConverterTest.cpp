/*
 * Drives the image converter as a window would: a test opens a small generated picture, moves a
 * slider, the stretch or the clip, then checks the converter's state, the raster it drew on and
 * the grid it filled. A grid cell is on when its grey is below the slider position. The source
 * view starts at (164, 59); the thumbnail starts at (182, 282) and is 72 wide and 14 rows high for
 * a logo or 28 for a picture, hence the counts 1008 and 2016. Raster colours carry red in the
 * lowest byte.
 */
#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "bitmap/PixelGrid.h"
#include "resources/colours/ProgramColours.h"
#include "tests/editor/import/PictureFixtures.h"
#include "tests/editor/model/GridCounts.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

using namespace PictureFixtures;
using Axis = ImageConverter::Axis;
using Status = PictureLoadResult::Status;

namespace {

// A converter over its own window raster, with both grids.
struct Window
{
    DrawingRaster raster;
    // The converter draws on the raster above, which must be declared first because members are
    // initialised in the order of their declaration.
    ImageConverter converter{raster};
    PixelGrid logo{ImageKind::Logo};
    PixelGrid picture{ImageKind::Picture};

    // Opening converts into the logo grid; tests that need the picture grid ask for that
    // conversion afterwards.
    PictureLoadResult open(const QString &path) { return converter.openImage(path, logo); }
};

// A plain picture shown at the given display size.
QString pictureShownAt(QSize display, QColor colour = Qt::white)
{
    return save(solid(pixelsForDisplay(display), colour), QStringLiteral("shown.bmp"));
}

} // namespace

// The view's right edge is 164 + width + 1 and its bottom edge 59 + height - 2, so 100 x 121 gives
// 265 and 178. The shown size is limited to 230 x 181: a width of 300 ends at 395, as 230 does.
// The heights 183 and 300, beyond the limit, put the bottom edge at 240, while a height of exactly
// 181 puts it at 238.
TEST(ImageConverterTest, OpeningLaysOutTheSourceViewFromTheDisplaySize)
{
    const struct { QSize display; EdgeRect view; QSize shown; } cases[] = {
        {{100, 121}, {164, 59, 265, 178}, {100, 121}},
        {{230, 181}, {164, 59, 395, 238}, {230, 181}},
        {{300, 50}, {164, 59, 395, 107}, {230, 50}},
        {{231, 181}, {164, 59, 395, 238}, {230, 181}},
        {{100, 300}, {164, 59, 265, 240}, {100, 181}},
        {{230, 183}, {164, 59, 395, 240}, {230, 181}},
        {{300, 300}, {164, 59, 395, 240}, {230, 181}},
    };
    for (const auto &c : cases) {
        Window window;
        ASSERT_TRUE(window.open(pictureShownAt(c.display)).ok());
        const ImageConverter &converter = window.converter;
        EXPECT_EQ(converter.sourceView(), c.view) << c.display.width() << "x" << c.display.height();
        EXPECT_EQ(converter.displaySize(), c.shown);
        EXPECT_EQ(converter.stretch(), c.shown);
        EXPECT_TRUE(converter.imageOpen());
        EXPECT_TRUE(converter.fullSliderInUse());
        EXPECT_FALSE(converter.clipMode());
    }
}

TEST(ImageConverterTest, OpeningDrawsThePictureFramedAndIntoTheLogoThumbnail)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({100, 121}, QColor(0, 0, 255))).ok());
    const DrawingRaster &raster = window.raster;
    // Blue reads as 0x00FF0000 here. The first and last pixels of the picture are checked, and
    // then the column at the view's right edge, 265, which the picture must not reach.
    EXPECT_EQ(raster.pixel(164, 59), 0x00FF0000u);
    EXPECT_EQ(raster.pixel(264, 177), 0x00FF0000u);
    EXPECT_EQ(raster.pixel(265, 100), ProgramColours::kBackground);
    EXPECT_EQ(raster.pixel(300, 57), 0x00FFFFFFu); // frame
    EXPECT_EQ(raster.pixel(182, 282), 0x00FF0000u);
    // The last pixel of the logo thumbnail: 182 + 72 - 1 = 253 and 282 + 14 - 1 = 295.
    EXPECT_EQ(raster.pixel(253, 295), 0x00FF0000u);
    EXPECT_EQ(raster.pixel(182, 296), ProgramColours::kBackground); // below the logo thumbnail
}

// Opening starts at the current slider position and raises it while the picture is too light. From
// 128, grey 150 stops at 152 (128 + 6 x 4) and white at 252 (128 + 31 x 4), where its grey of 254
// is still not below the position. A picture that is dark enough leaves the slider alone, as the
// start at 170 shows.
TEST(ImageConverterTest, OpeningChoosesTheThresholdAutomatically)
{
    const struct { const char *what; QColor colour; int start; int threshold; int on; } cases[] = {
        {"pure white climbs to 252 and stays all off", Qt::white, 128, 252, 0},
        {"mid grey is all on at the start", QColor(128, 128, 128), 128, 128, 1008},
        {"dark enough keeps the slider where it was", QColor(100, 100, 100), 170, 170, 1008},
        {"grey 150 needs a climb to 152", QColor(150, 150, 150), 128, 152, 1008},
    };
    for (const auto &c : cases) {
        Window window;
        // Set before the opening, because the climb starts from this position; without an image
        // the call moves only the slider.
        window.converter.setFullPosition(c.start, window.logo);
        ASSERT_TRUE(window.open(pictureShownAt({100, 121}, c.colour)).ok());
        EXPECT_EQ(window.converter.fullPosition(), c.threshold) << c.what;
        EXPECT_EQ(onCount(window.logo), c.on) << c.what;
    }
}

TEST(ImageConverterTest, OpeningAnotherPictureEndsClipModeAndStartsFromTheFullImagePosition)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({300, 50}, Qt::white)).ok());
    ASSERT_EQ(window.converter.fullPosition(), 252);
    window.converter.toggleClipMode(window.logo);
    // Alters the first picture's stretch, so that the size checked below has to come from the
    // second picture.
    window.converter.stretchChanged(Axis::Horizontal, 100);
    ASSERT_TRUE(window.open(pictureShownAt({100, 121}, QColor(150, 150, 150))).ok());
    EXPECT_FALSE(window.converter.clipMode());
    EXPECT_TRUE(window.converter.fullSliderInUse());
    EXPECT_EQ(window.converter.stretch(), QSize(100, 121));
    // Grey 150 is dark enough at 252: the climb starts where the slider was left.
    EXPECT_EQ(window.converter.fullPosition(), 252);
    EXPECT_EQ(onCount(window.logo), 1008);
}

TEST(ImageConverterTest, FullImageSliderThresholdsTheThumbnailAgain)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({100, 121})).ok());
    // White has grey 254, and the comparison is strict: at 255 every cell is on, at 254 none.
    window.converter.setFullPosition(255, window.logo);
    EXPECT_EQ(onCount(window.logo), 1008);
    window.converter.setFullPosition(254, window.logo);
    EXPECT_EQ(onCount(window.logo), 0);
    // A position above the range is held at 255.
    window.converter.setFullPosition(999, window.logo);
    EXPECT_EQ(window.converter.fullPosition(), 255);

    // The step works on what the thumbnail shows, not on the file.
    ASSERT_TRUE(QFile::remove(window.converter.imagePath()));
    window.converter.setFullPosition(255, window.logo);
    EXPECT_EQ(onCount(window.logo), 1008);
}

// A failed opening must leave the path, the view, the grid and the drawing of the earlier picture
// as they were. The first path holds text under a picture's name and fails in decoding; the second
// is a folder, which cannot be read as a file.
TEST(ImageConverterTest, PictureThatCannotBeOpenedChangesNothing)
{
    Window window;
    const QString good = pictureShownAt({300, 50}, Qt::black);
    ASSERT_TRUE(window.open(good).ok());
    const PixelGrid before = window.logo;
    const struct { QString path; Status status; } cases[] = {
        {writeBytes("plain text", QStringLiteral("note.bmp")), Status::NotDecoded},
        {TestEnvironment::makeTempDir(), Status::Unreadable},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(window.open(c.path).status(), c.status);
        EXPECT_EQ(window.converter.imagePath(), good);
        EXPECT_EQ(window.converter.sourceView(), (EdgeRect{164, 59, 395, 107}));
        EXPECT_EQ(window.logo, before);
        EXPECT_EQ(window.raster.pixel(200, 80), 0u); // the open picture is still shown
    }

    // Without an earlier picture, a failed opening leaves the converter with no image and the
    // slider out of use.
    Window fresh;
    EXPECT_FALSE(fresh.open(cases[0].path).ok());
    EXPECT_FALSE(fresh.converter.imageOpen());
    EXPECT_FALSE(fresh.converter.fullSliderInUse());
}

TEST(ImageConverterTest, ConvertCompleteSamplesTheThumbnailOfTheKind)
{
    // Top half black, bottom half white: the 72 x 28 picture thumbnail splits at row 14.
    QImage halves = solid(pixelsForDisplay({100, 121}), Qt::white);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the image is saved.
    QPainter(&halves).fillRect(0, 0, halves.width(), halves.height() / 2, Qt::black);
    Window window;
    ASSERT_TRUE(window.open(save(halves, QStringLiteral("halves.bmp"))).ok());
    ASSERT_TRUE(window.converter.convertComplete(window.picture, 128).ok());
    for (int row = 0; row < 28; ++row) {
        // The source row where black meets white may be averaged into either neighbour, so rows 13
        // and 14 have no certain value.
        if (row == 13 || row == 14)
            continue; // the averaged edge
        EXPECT_EQ(window.picture.isOn(row, 0), row < 14) << row;
        EXPECT_EQ(window.picture.isOn(row, 71), row < 14) << row;
    }
    EXPECT_EQ(window.picture.at(27, 0), PixelGrid::White);
    // No grey is below 0, so even the black half turns off.
    ASSERT_TRUE(window.converter.convertComplete(window.picture, 0).ok());
    EXPECT_EQ(onCount(window.picture), 0);
}

TEST(ImageConverterTest, SwitchingKindConvertsOnlyWhileAnImageIsOpen)
{
    Window window;
    // Gives every cell the value 0 first: without an image the call must bring the grid back to
    // the state of a new one.
    window.picture.fill(0);
    ASSERT_TRUE(window.converter.convertForKind(window.picture).ok());
    EXPECT_EQ(window.picture, PixelGrid(ImageKind::Picture));

    ASSERT_TRUE(window.open(pictureShownAt({100, 121}, QColor(128, 128, 128))).ok());
    ASSERT_TRUE(window.converter.convertForKind(window.picture).ok());
    EXPECT_EQ(onCount(window.picture), 2016);
    // Back to the logo: the lower half of the taller thumbnail is cleared.
    ASSERT_TRUE(window.converter.convertForKind(window.logo).ok());
    // Row 300 lies inside the picture thumbnail, rows 282 to 309, but below the logo's last row,
    // 295.
    EXPECT_EQ(window.raster.pixel(182, 300), ProgramColours::kBackground);
    EXPECT_EQ(onCount(window.logo), 1008);
}

// The clip area is the source view with its right edge moved in, here from 395 to 354. Left and
// top belong to it, right and bottom do not: x 353 clips and 354 does not, y 106 clips and 107
// does not.
TEST(ImageConverterTest, ClipsOnlyInTheNarrowedSourceView)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({300, 50}, Qt::black)).ok());
    ASSERT_EQ(window.converter.sourceView(), (EdgeRect{164, 59, 395, 107}));
    EXPECT_FALSE(window.converter.clipAt({200, 80}, window.logo)) << "clip mode is off";
    window.converter.toggleClipMode(window.logo);
    ASSERT_TRUE(window.converter.clipMode());
    EXPECT_FALSE(window.converter.fullSliderInUse());
    const struct { QPoint at; bool clips; } cases[] = {
        {{353, 80}, true}, {{354, 80}, false}, {{164, 80}, true}, {{163, 80}, false},
        {{200, 59}, true}, {{200, 58}, false}, {{200, 106}, true}, {{200, 107}, false},
    };
    for (const auto &c : cases) {
        // Starts with all cells off, so a cell that is on can only come from this clip; a refused
        // clip must leave the grid alone.
        window.logo.fill(PixelGrid::OffColour);
        EXPECT_EQ(window.converter.clipAt(c.at, window.logo), c.clips) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(window.logo.anyOn(), c.clips);
    }
}

TEST(ImageConverterTest, ClipBeyondThePictureIsBlack)
{
    // A white picture (grey 254) shown 100 x 121 is drawn into x 164..264 and y 59..177.
    // A clip at (215, 170) takes the colour at (216 + column, 171 + row) while
    // 215 + column < 265 and 170 + row < 178, and black beyond: columns 0..48 and rows 0..6
    // are the picture, column 49 and row 7 the window background (grey 106), and columns
    // from 50 and rows from 8 black. At 200 only the picture is off; at 50 only black is on.
    const struct { int threshold; int firstOnColumn; int firstOnRow; } cases[] = {
        {200, 49, 7},
        {50, 50, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.threshold);
        Window window;
        ASSERT_TRUE(window.open(pictureShownAt({100, 121})).ok());
        window.converter.toggleClipMode(window.logo);
        window.converter.setClippedPosition(c.threshold);
        // Column 48 reads x 264, the last of the picture. Column 49 reads 265, already background,
        // because 215 + 49 = 264 is still inside the view; column 50 gives 265, fails that test
        // and becomes black. Rows go the same way: row 6 reads y 177, row 7 reads 178 and row 8 is
        // black.
        ASSERT_TRUE(window.converter.clipAt({215, 170}, window.logo));
        // Every cell, up to the first that differs.
        for (int row = 0; row < window.logo.height(); ++row)
            for (int col = 0; col < window.logo.width(); ++col)
                ASSERT_EQ(window.logo.isOn(row, col), col >= c.firstOnColumn || row >= c.firstOnRow)
                    << "row " << row << ", column " << col;
    }
}

// The picture's grey lies below 128 but not below 127, so one step of the clipped slider switches
// the whole grid.
TEST(ImageConverterTest, ClipUsesTheClippedImagePosition)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({300, 50}, QColor(128, 128, 128))).ok());
    window.converter.toggleClipMode(window.logo);
    // The call takes no grid: the new position shows only with the next clip.
    window.converter.setClippedPosition(127);
    // The 72 x 14 cells taken from here stay inside the view, up to x 242 and y 74, so no black
    // from beyond the picture gets into the count.
    ASSERT_TRUE(window.converter.clipAt({170, 60}, window.logo));
    EXPECT_EQ(onCount(window.logo), 0);
    window.converter.setClippedPosition(128);
    ASSERT_TRUE(window.converter.clipAt({170, 60}, window.logo));
    EXPECT_EQ(onCount(window.logo), 1008);
    EXPECT_EQ(window.converter.fullPosition(), 128) << "the other slider is left alone";
}

TEST(ImageConverterTest, LeavingClipModeConvertsAtTheFullImagePosition)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({100, 121})).ok());
    window.converter.toggleClipMode(window.logo);
    // Turns every cell on, so the count of 0 below proves that leaving clip mode converted the
    // picture again.
    window.logo.fill(0);
    ASSERT_TRUE(window.converter.toggleClipMode(window.logo).ok());
    EXPECT_FALSE(window.converter.clipMode());
    EXPECT_TRUE(window.converter.fullSliderInUse());
    EXPECT_EQ(onCount(window.logo), 0); // white at 252

    // Without an image only the mode changes.
    Window empty;
    // Two toggles return to the starting mode, and the grid must still equal a new one.
    empty.converter.toggleClipMode(empty.logo);
    ASSERT_TRUE(empty.converter.toggleClipMode(empty.logo).ok());
    EXPECT_EQ(empty.logo, PixelGrid(ImageKind::Logo));
}

TEST(ImageConverterTest, ClipFrameFollowsThePointerAndLeavesNoTrace)
{
    QImage frame(75, 17, QImage::Format_RGB32);
    frame.fill(Qt::white);
    // Only the top row is red. The white rest is skipped in drawing, so the picture shows through
    // it.
    QPainter(&frame).fillRect(0, 0, 75, 1, Qt::red);
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({300, 50}, Qt::black)).ok());
    EXPECT_FALSE(window.converter.pointerMoved({200, 80}, frame)) << "clip mode is off";
    window.converter.toggleClipMode(window.logo);
    EXPECT_TRUE(window.converter.pointerMoved({200, 80}, frame));
    // The frame's top row lies on the pointer's own row, 80.
    EXPECT_EQ(window.raster.pixel(210, 80), 0x000000FFu);
    EXPECT_EQ(window.raster.pixel(210, 85), 0u); // white is transparent
    // At this position the frame reaches past the view's right edge at 395, over the white border
    // and the background. The old place must show the picture again.
    EXPECT_TRUE(window.converter.pointerMoved({350, 100}, frame));
    EXPECT_EQ(window.raster.pixel(210, 80), 0u);
    EXPECT_EQ(window.raster.pixel(420, 100), 0x000000FFu);
    // x 380 is outside the clip area, so no frame is drawn, but the last one still has to be
    // erased from picture, border and background alike.
    EXPECT_FALSE(window.converter.pointerMoved({380, 100}, frame));
    EXPECT_EQ(window.raster.pixel(360, 100), 0u);
    EXPECT_EQ(window.raster.pixel(420, 100), ProgramColours::kBackground);
    EXPECT_EQ(window.raster.pixel(396, 100), 0x00FFFFFFu); // the frame is whole again
}

// The stretch stays within 2 to 230 across and 2 to 181 down, and the view's edges follow it by
// the same sums as on opening. Proportional means that the other axis moves by the same number of
// pixels, not by the same ratio: 100 to 150 across takes 121 to 171 down.
TEST(ImageConverterTest, StretchGrowsAndShrinksTheSourceView)
{
    struct Step { Axis axis; int value; QSize stretch; EdgeRect view; QSize display; };
    // When the other axis would pass its limit it stops there: 150 to 180 across would take 171 to
    // 201, which becomes 181. When it already sits at the limit, a further move is put back: 200
    // across stays at 180. Moving away from the upper limit works again: 170 across gives 181 - 10
    // = 171.
    const struct { const char *what; bool proportional; QSize opened; std::vector<Step> steps; } cases[] = {
        {"one axis at a time", false, {100, 121}, {
            {Axis::Horizontal, 150, {150, 121}, {164, 59, 315, 178}, {150, 121}},
            {Axis::Horizontal, 120, {120, 121}, {164, 59, 285, 178}, {120, 121}},
            {Axis::Horizontal, 500, {230, 121}, {164, 59, 395, 178}, {230, 121}},
            {Axis::Horizontal, 1, {2, 121}, {164, 59, 167, 178}, {2, 121}},
            {Axis::Vertical, 170, {2, 170}, {164, 59, 167, 227}, {2, 170}},
            {Axis::Vertical, 230, {2, 181}, {164, 59, 167, 238}, {2, 181}},
            {Axis::Vertical, 181, {2, 181}, {164, 59, 167, 238}, {2, 181}},
        }},
        {"proportional", true, {100, 121}, {
            {Axis::Horizontal, 150, {150, 171}, {164, 59, 315, 228}, {150, 171}},
            {Axis::Horizontal, 180, {180, 181}, {164, 59, 345, 238}, {180, 181}},
            {Axis::Horizontal, 200, {180, 181}, {164, 59, 345, 238}, {180, 181}},
            {Axis::Horizontal, 170, {170, 171}, {164, 59, 335, 228}, {170, 171}},
            {Axis::Vertical, 100, {99, 100}, {164, 59, 264, 157}, {99, 100}},
            {Axis::Horizontal, 2, {2, 3}, {164, 59, 167, 60}, {2, 3}},
            {Axis::Vertical, 2, {2, 3}, {164, 59, 167, 60}, {2, 3}}, // the width sits at 2
        }},
        {"proportional down", true, {220, 100}, {
            {Axis::Vertical, 120, {230, 120}, {164, 59, 395, 177}, {230, 120}}, // the width stops at 230
            {Axis::Vertical, 130, {230, 120}, {164, 59, 395, 177}, {230, 120}}, // the width sits at 230
            {Axis::Vertical, 110, {220, 110}, {164, 59, 385, 167}, {220, 110}},
            {Axis::Vertical, 500, {230, 181}, {164, 59, 395, 238}, {230, 181}},
        }},
    };
    for (const auto &c : cases) {
        Window window;
        window.converter.setProportional(c.proportional);
        ASSERT_TRUE(window.open(pictureShownAt(c.opened)).ok());
        // The steps of a case build on one another in the same window, so their order matters: 100
        // down gives 99 across only because the step before left 170 x 171, and 170 - 71 = 99.
        for (const Step &step : c.steps) {
            SCOPED_TRACE(testing::Message() << c.what << ": " << (step.axis == Axis::Horizontal ? "across " : "down ")
                                            << step.value);
            ASSERT_TRUE(window.converter.stretchChanged(step.axis, step.value).ok());
            EXPECT_EQ(window.converter.stretch(), step.stretch);
            EXPECT_EQ(window.converter.sourceView(), step.view);
            EXPECT_EQ(window.converter.displaySize(), step.display);
        }
    }
}

TEST(ImageConverterTest, StretchRedrawsThePictureAndReportsAVanishedFile)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({100, 121}, Qt::black)).ok());
    window.converter.stretchChanged(Axis::Horizontal, 200);
    // Column 360 is inside the view at width 200, whose right edge is 365, and outside it at width
    // 150, whose right edge is 315. It must therefore turn from picture to background.
    EXPECT_EQ(window.raster.pixel(360, 100), 0u);
    window.converter.stretchChanged(Axis::Horizontal, 150);
    EXPECT_EQ(window.raster.pixel(360, 100), ProgramColours::kBackground);

    ASSERT_TRUE(QFile::remove(window.converter.imagePath()));
    // A redraw reads the file again, which is why the removal shows here. The new width is kept
    // although the read fails, so the same value given again counts as no change and succeeds.
    EXPECT_EQ(window.converter.stretchChanged(Axis::Horizontal, 160).status(), Status::Unreadable);
    EXPECT_TRUE(window.converter.stretchChanged(Axis::Horizontal, 160).ok()) << "no change, no redraw";
}

// Without an image the stretch starts at 2 x 2. The limits and the proportional rule still apply,
// 300 down becoming 181, but the source view keeps its default edges.
TEST(ImageConverterTest, StretchWithoutAnImageOnlyKeepsTheValues)
{
    const struct { bool proportional; Axis axis; int value; QSize stretch; } cases[] = {
        {false, Axis::Horizontal, 40, {40, 2}},
        {false, Axis::Vertical, 300, {2, 181}},
        {true, Axis::Horizontal, 40, {2, 2}}, // the height sits at 2: the width is put back
    };
    for (const auto &c : cases) {
        Window window;
        window.converter.setProportional(c.proportional);
        ASSERT_TRUE(window.converter.stretchChanged(c.axis, c.value).ok());
        EXPECT_EQ(window.converter.stretch(), c.stretch);
        EXPECT_EQ(window.converter.sourceView(), ImageConverter::DefaultView);
    }
}

TEST(ImageConverterTest, ClosingForgetsTheImage)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({100, 121}, Qt::black)).ok());
    window.converter.toggleClipMode(window.logo);
    window.converter.closeImage();
    EXPECT_FALSE(window.converter.imageOpen());
    EXPECT_TRUE(window.converter.imagePath().isEmpty());
    EXPECT_FALSE(window.converter.clipMode());
    EXPECT_FALSE(window.converter.fullSliderInUse());
    // The source view and the thumbnail are both cleared to the background, while the white border
    // around the view stays.
    EXPECT_EQ(window.raster.pixel(200, 100), ProgramColours::kBackground);
    EXPECT_EQ(window.raster.pixel(200, 290), ProgramColours::kBackground);
    EXPECT_EQ(window.raster.pixel(300, 57), 0x00FFFFFFu);
    // Turns every cell on, so a conversion at 200 that cleared or changed the grid would show in
    // the count.
    window.logo.fill(0);
    window.converter.setFullPosition(200, window.logo);
    EXPECT_EQ(onCount(window.logo), 1008) << "a slider step without an image leaves the grid";
    EXPECT_FALSE(window.converter.clipAt({200, 100}, window.logo));
}

TEST(ImageConverterTest, PaintDrawsTheOpenPictureAgain)
{
    Window window;
    ASSERT_TRUE(window.open(pictureShownAt({100, 121}, Qt::black)).ok());
    // Wipes all that the opening drew, so the black pixels below can only come from paint().
    window.raster.fill(QRect(QPoint(0, 0), window.raster.size()), 0x00FFFFFF);
    ASSERT_TRUE(window.converter.paint(ImageKind::Picture).ok());
    EXPECT_EQ(window.raster.pixel(200, 100), 0u);
    // The last row of the picture thumbnail, 282 + 28 - 1 = 309, which a logo's 14 rows would not
    // reach.
    EXPECT_EQ(window.raster.pixel(182, 309), 0u);
    EXPECT_EQ(window.raster.pixel(162, 100), 0x00FFFFFFu);
}

// Runs the same steps on a raster of the main window's size and on one of the converter's stated
// extent. A raster ignores writes outside itself and gives an invalid colour for reads there, so
// an extent that is too small for any step used here could show as a different grid.
TEST(ImageConverterTest, ARasterOfTheConversionsExtentConvertsAsTheWindowsDoes)
{
    const QString path = writeBytes(jpegBytes(QSize(500, 420)), QStringLiteral("noisy.jpg"));
    // The grids after each step a conversion takes, on a raster of the given size.
    const auto steps = [&](QSize size) {
        DrawingRaster raster(size);
        ImageConverter converter(raster);
        PixelGrid logo(ImageKind::Logo);
        PixelGrid picture(ImageKind::Picture);
        EXPECT_TRUE(converter.openImage(path, logo).ok());
        converter.convertForKind(picture);
        // The list keeps copies, because the later steps overwrite the picture grid.
        QList<PixelGrid> grids{logo, picture};
        // Going to the minimum first makes the next move a real change, whatever width the picture
        // opened with, since an unchanged value causes no redraw. The view then grows to its
        // largest size, 230 x 181.
        converter.stretchChanged(Axis::Horizontal, ImageConverter::StretchMin);
        converter.stretchChanged(Axis::Horizontal, 230);
        converter.stretchChanged(Axis::Vertical, 181);
        converter.convertForKind(picture);
        grids << picture;
        converter.toggleClipMode(picture);
        const EdgeRect area = converter.clipArea();
        // The first and the last point that the clip area accepts; right and bottom are outside
        // it, hence the - 1. The clip from the last point reaches farthest over the raster.
        for (const QPoint at : {QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)}) {
            converter.clipAt(at, picture);
            grids << picture;
        }
        return grids;
    };
    const QList<PixelGrid> window = steps(DrawingRaster::MainWindowSize);
    const QList<PixelGrid> extent = steps(ImageConverter::RasterExtent);
    // Stops the test on unequal lengths, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(window.size(), extent.size());
    for (qsizetype i = 0; i < window.size(); ++i)
        EXPECT_TRUE(window[i] == extent[i]) << "step " << i;
}
