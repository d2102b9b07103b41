/*
 * Turns an opened picture into a black and white grid by drawing it into the raster and reading
 * the pixels back. The whole picture goes through the thumbnail and a clip through the source
 * view; both are then greyed and thresholded, in that order. Stretching moves the far edges of the
 * source view and draws it again from the file. The raster is shared state: a grid can only be
 * sampled after the picture has been drawn for it, and the source area is cleared and framed
 * before the picture goes on top.
 */
#include "editor/import/ImageConverter.h"

#include "editor/import/DrawingRaster.h"
#include "editor/photo/GreyThreshold.h"
#include "bitmap/PixelGrid.h"
#include "resources/colours/ProgramColours.h"

#include <algorithm>

namespace {

using Axis = ImageConverter::Axis;

constexpr QPoint kThumbnailOrigin(182, 282);
// The area cleared before the source view is framed and drawn again: the frame and all
// that lies inside it.
constexpr QRect kSourceArea(QPoint(160, 55), QPoint(399, 244));
constexpr int kFrameWidth = 2;
constexpr quint32 kFrameColour = 0x00FFFFFF;

// Display size limits on each axis, and how the source view grows at its far edge.
struct AxisLimits
{
    int stretchMax;  // the stretch value's upper bound, and the display size's
    int growBelow;   // a display size below this grows by the difference
    int fullEdge;    // the right or bottom edge once the display size is at its maximum
};

constexpr AxisLimits limits(Axis axis)
{
    // Across, growBelow is one less than the maximum, so a display width of 229 already goes
    // straight to 230 with its right edge at 395.
    return axis == Axis::Horizontal ? AxisLimits{230, 229, 395} : AxisLimits{181, 181, 239};
}

Axis other(Axis axis)
{
    return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}

int &along(QSize &size, Axis axis)
{
    return axis == Axis::Horizontal ? size.rwidth() : size.rheight();
}

int &farEdge(EdgeRect &rect, Axis axis)
{
    return axis == Axis::Horizontal ? rect.right : rect.bottom;
}

PictureLoadResult firstFailure(const PictureLoadResult &first, const PictureLoadResult &second)
{
    // Both arguments are evaluated before the call, so both axes are changed and drawn even when
    // one drawing fails; only the report is chosen here.
    return first.ok() ? second : first;
}

} // namespace

ImageConverter::ImageConverter(DrawingRaster &raster)
    : m_raster(raster)
{
}

QRect ImageConverter::thumbnailRect(ImageKind kind)
{
    // Both kinds share the top left corner, so filling the taller picture rectangle clears the
    // logo thumbnail too.
    return QRect(kThumbnailOrigin, QSize(ImageKinds::kWidth, ImageKinds::height(kind)));
}

QList<QPoint> ImageConverter::framePoints()
{
    // A polyline does not close itself, so the fifth point leads back to the top left.
    return {{161, 57}, {397, 57}, {397, 242}, {162, 242}, {162, 57}};
}

void ImageConverter::clearSourceArea()
{
    m_raster.fill(kSourceArea, ProgramColours::kBackground);
}

void ImageConverter::drawFrame()
{
    m_raster.drawPolyline(framePoints(), kFrameColour, kFrameWidth);
}

PictureLoadResult ImageConverter::drawSourceView()
{
    return m_picture.renderFromFile(m_raster, m_view.toQRect(), m_path);
}

void ImageConverter::layOutView(QSize natural)
{
    const int maxWidth = limits(Axis::Horizontal).stretchMax;
    const int maxHeight = limits(Axis::Vertical).stretchMax;
    // An axis within its limit gets an edge of its own, a larger one keeps the default edge. A 300
    // x 100 picture gives a display size of 230 x 100, a right edge of 395 and a bottom edge of
    // 100 + 57 = 157.
    m_view = DefaultView;
    m_display = natural.boundedTo(QSize(maxWidth, maxHeight));
    if (natural.width() <= maxWidth)
        m_view.right = natural.width() + PictureOrigin.x();
    if (natural.height() <= maxHeight)
        m_view.bottom = natural.height() + PictureOrigin.y();
}

PictureLoadResult ImageConverter::openImage(const QString &path, PixelGrid &logo)
{
    // The thumbnail below is drawn at logo size, so a taller grid would sample rows the picture
    // does not cover.
    Q_ASSERT(logo.kind() == ImageKind::Logo);
    // The size is asked for before any member or pixel changes; that is what keeps the open image
    // intact on failure.
    const PictureFile::Displayed displayed = m_picture.naturalSize(m_raster, path);
    if (!displayed.result.ok())
        return displayed.result;
    // Set before the drawing, because drawSourceView() reads the file from m_path.
    m_path = path;
    m_raster.fill(thumbnailRect(ImageKind::Picture), ProgramColours::kBackground);
    clearSourceArea();
    drawFrame();
    layOutView(displayed.pixels);
    drawSourceView();
    m_picture.renderFromFile(m_raster, thumbnailRect(ImageKind::Logo), m_path);
    m_fullInUse = true;
    m_open = true;
    m_clipMode = false;
    m_clipFrame = QRect();
    sampleThumbnail(logo);
    GreyThreshold::toGrey(logo);
    m_fullPosition = GreyThreshold::applyAutomatic(logo, m_fullPosition);
    m_stretch = m_display;
    return displayed.result;
}

void ImageConverter::closeImage()
{
    // The slider positions, the stretch values and the view keep their last values; openImage()
    // lays out the view and the stretch values anew.
    m_path.clear();
    m_open = false;
    clearSourceArea();
    drawFrame();
    m_raster.fill(thumbnailRect(ImageKind::Picture), ProgramColours::kBackground);
    m_clipMode = false;
    m_fullInUse = false;
    m_clipFrame = QRect();
}

void ImageConverter::sampleThumbnail(PixelGrid &grid) const
{
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col)
            grid.set(row, col, m_raster.pixel(kThumbnailOrigin.x() + col, kThumbnailOrigin.y() + row));
    }
}

PictureLoadResult ImageConverter::convertComplete(PixelGrid &grid, int threshold)
{
    const PictureLoadResult drawn = m_picture.renderFromFile(m_raster, thumbnailRect(grid.kind()), m_path);
    sampleThumbnail(grid);
    GreyThreshold::toGrey(grid);
    GreyThreshold::apply(grid, threshold);
    return drawn;
}

PictureLoadResult ImageConverter::convertForKind(PixelGrid &grid)
{
    if (grid.kind() == ImageKind::Logo)
        m_raster.fill(thumbnailRect(ImageKind::Picture), ProgramColours::kBackground);
    if (!m_open) {
        grid.fill(PixelGrid::OffColour);
        return PictureLoadResult::Status::Loaded;
    }
    return convertComplete(grid, m_fullPosition);
}

void ImageConverter::setFullPosition(int position, PixelGrid &grid)
{
    // The position is kept even with no image open, and convertForKind() uses it once there is
    // one.
    m_fullPosition = std::clamp(position, 0, SliderMax);
    if (!m_open)
        return;
    // Sampling starts again from the raster because the grid has already been thresholded; moving
    // the slider away and back therefore gives the same cells.
    sampleThumbnail(grid);
    GreyThreshold::toGrey(grid);
    GreyThreshold::apply(grid, m_fullPosition);
}

void ImageConverter::setClippedPosition(int position)
{
    m_clippedPosition = std::clamp(position, 0, SliderMax);
}

PictureLoadResult ImageConverter::toggleClipMode(PixelGrid &grid)
{
    m_clipMode = !m_clipMode;
    m_fullInUse = !m_clipMode;
    // Turning clip mode on leaves the grid alone until clipAt() fills it; turning it off converts
    // the whole picture again, replacing any clip.
    if (m_clipMode || !m_open)
        return PictureLoadResult::Status::Loaded;
    return convertComplete(grid, m_fullPosition);
}

EdgeRect ImageConverter::clipArea() const
{
    // A narrow view can leave no area at all: a picture 30 wide has its right edge at 195, which
    // becomes 154, left of the view's 164, so no point is inside.
    EdgeRect area = m_view;
    area.right -= ClipNarrowing;
    return area;
}

bool ImageConverter::clipAt(QPoint point, PixelGrid &grid)
{
    if (!m_open || !m_clipMode || !clipArea().contains(point))
        return false;
    const int pictureRight = PictureOrigin.x() + m_display.width();
    const int pictureBottom = PictureOrigin.y() + m_display.height();
    for (int row = 0; row < grid.height(); ++row) {
        for (int col = 0; col < grid.width(); ++col) {
            const int x = point.x() + col;
            const int y = point.y() + row;
            const bool onPicture = x < pictureRight && y < pictureBottom;
            // pointerMoved() draws the clip frame with its corner at point itself, so sampling
            // starts one pixel in from that corner.
            grid.set(row, col, onPicture ? m_raster.pixel(x + 1, y + 1) : PixelGrid::On);
        }
    }
    GreyThreshold::toGrey(grid);
    GreyThreshold::apply(grid, m_clippedPosition);
    return true;
}

bool ImageConverter::pointerMoved(QPoint point, const QImage &clipFrame)
{
    const bool over = m_open && m_clipMode && clipArea().contains(point);
    // With no frame to show and none to remove, the raster is left untouched.
    if (!over && m_clipFrame.isEmpty())
        return false;
    if (!m_clipFrame.isEmpty()) {
        // The old frame may reach past the picture, so its whole rectangle is cleared and the
        // white frame restored before the picture is drawn over them. This also removes a frame
        // left when clip mode was turned off.
        m_raster.fill(m_clipFrame, ProgramColours::kBackground);
        drawFrame();
    }
    m_picture.render(m_raster, m_view.toQRect());
    m_clipFrame = QRect();
    if (over) {
        m_raster.drawTransparent(point, clipFrame, kFrameColour);
        // Remembered so that the next move knows what to erase.
        m_clipFrame = QRect(point, clipFrame.size());
    }
    return over;
}

PictureLoadResult ImageConverter::stretchChanged(Axis axis, int value)
{
    const int old = along(m_stretch, axis);
    const int now = std::clamp(value, StretchMin, limits(axis).stretchMax);
    // Stored before anything is drawn; stretchTogether() puts the old value back when it refuses
    // the change.
    along(m_stretch, axis) = now;
    return m_proportional ? stretchTogether(axis, old, now) : stretchAlone(axis, old, now);
}

PictureLoadResult ImageConverter::stretchAlone(Axis axis, int old, int now)
{
    // Without an image the new value is still kept, but nothing is drawn.
    if (m_open && now > old)
        return grow(axis, now - old, now);
    if (now < old)
        return shrink(axis, old - now, now);
    return PictureLoadResult::Status::Loaded;
}

PictureLoadResult ImageConverter::stretchTogether(Axis axis, int old, int now)
{
    const Axis follower = other(axis);
    const int followed = along(m_stretch, follower);
    const int followerMax = limits(follower).stretchMax;
    if (m_open && now > old && followed < followerMax) {
        // The follower stops at its own maximum: width 100 to 120 with height 175 gives min(195,
        // 181) = 181, so the height grows by 6 while the width grows by 20.
        const int grown = std::min(followed + (now - old), followerMax);
        along(m_stretch, follower) = grown;
        return firstFailure(grow(axis, now - old, now), grow(follower, grown - followed, grown));
    }
    if (now < old && followed > StretchMin) {
        // Likewise downwards: width 50 to 30 with height 10 gives max(-10, 2) = 2, so the height
        // shrinks by 8.
        const int shrunk = std::max(followed - (old - now), StretchMin);
        along(m_stretch, follower) = shrunk;
        return firstFailure(shrink(axis, old - now, now), shrink(follower, followed - shrunk, shrunk));
    }
    // Growing with the follower at its maximum, or shrinking with it at its minimum, ends here and
    // is undone. A follower at its maximum can still shrink, through the branch above.
    if (followed == StretchMin || followed == followerMax)
        along(m_stretch, axis) = old;
    return PictureLoadResult::Status::Loaded;
}

PictureLoadResult ImageConverter::grow(Axis axis, int difference, int value)
{
    if (m_path.isEmpty())
        return PictureLoadResult::Status::Loaded;
    clearSourceArea();
    drawFrame();
    const AxisLimits limit = limits(axis);
    // From a display width of 100, a difference of 20 moves the right edge from 265 to 285 and
    // makes the display width 120.
    if (along(m_display, axis) < limit.growBelow) {
        farEdge(m_view, axis) += difference;
        along(m_display, axis) = value;
    } else {
        along(m_display, axis) = limit.stretchMax;
        farEdge(m_view, axis) = limit.fullEdge;
    }
    return drawSourceView();
}

PictureLoadResult ImageConverter::shrink(Axis axis, int difference, int value)
{
    if (m_path.isEmpty())
        return PictureLoadResult::Status::Loaded;
    // The smaller picture no longer covers the old one, so the area has to be cleared first.
    clearSourceArea();
    drawFrame();
    if (along(m_display, axis) > 1) {
        farEdge(m_view, axis) -= difference;
        along(m_display, axis) = value;
    }
    return drawSourceView();
}

PictureLoadResult ImageConverter::paint(ImageKind kind)
{
    drawFrame();
    if (!m_open || m_path.isEmpty())
        return PictureLoadResult::Status::Loaded;
    // The source view comes from the picture already held, while the thumbnail is read from the
    // file again. setFullPosition() later samples that thumbnail, so kind has to match the grid in
    // use.
    m_picture.render(m_raster, m_view.toQRect());
    return m_picture.renderFromFile(m_raster, thumbnailRect(kind), m_path);
}
