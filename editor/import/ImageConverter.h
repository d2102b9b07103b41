#pragma once

#include "editor/import/EdgeRect.h"
#include "editor/import/PictureLoadResult.h"
#include "editor/import/PictureFile.h"
#include "editor/photo/GreyThreshold.h"
#include "bitmap/ImageKind.h"
#include "resources/colours/ProgramColours.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class DrawingRaster;
class PixelGrid;

// The conversion of an opened picture into the grid of the current kind, and the state the
// main window shows for it: the source view where the picture is drawn at about its own
// size, the stretch values, the two threshold sliders and clip mode. Every picture is drawn
// into the window's raster with the geometry of the main window and the grids take the
// drawn pixels, so what the user sees is what is converted.
//
// The converter knows no controls: the window calls the operations below from its
// handlers, shows the report of any failed PictureLoadResult, and sets its sliders, value boxes,
// edits and buttons from the state getters afterwards.
class ImageConverter
{
public:
    enum class Axis { Horizontal, Vertical };

    // The value box colour of a slider in use; one not in use shows the background.
    static constexpr quint32 SliderInUseColour = 0x00D7D2AA;
    static constexpr int SliderStart = GreyThreshold::AutomaticStart;
    static constexpr int SliderMax = 255;
    static constexpr int StretchMin = 2;
    static constexpr EdgeRect DefaultView{164, 59, 395, 240};
    // Where the picture is taken to start when a clip decides what lies beyond it.
    static constexpr QPoint PictureOrigin = QPoint(165, 57);
    // The right part of the source view where a click does not clip.
    static constexpr int ClipNarrowing = 41;
    // The part of the window's raster, from its top left corner, that the conversion draws
    // into and samples (the frame, the source view at its largest, both thumbnails): a raster
    // of this size converts exactly as the window's does.
    static constexpr QSize RasterExtent = QSize(400, 311);

    // The converter draws into and samples raster, which outlives it.
    explicit ImageConverter(DrawingRaster &raster);

    // The rectangle the whole picture is drawn into for the complete-image conversion.
    static QRect thumbnailRect(ImageKind kind);
    // The white frame around the source view, as a polyline for a 2-pixel pen.
    static QList<QPoint> framePoints();
    // The value box colour of a slider.
    static quint32 sliderBoxColour(bool inUse) { return inUse ? SliderInUseColour : ProgramColours::kBackground; }

    // Opens path: loads it, lays out the source view from its display size (at most 230 x
    // 181), draws it there and into the logo thumbnail, and fills logo from the thumbnail
    // with the automatic threshold, which becomes the "Full Image" position. Afterwards the
    // image is open, the "Full Image" slider in use, clip mode off and the stretch values
    // equal the display size. A picture that cannot be loaded changes nothing: the result
    // says why, and the image that was open stays open.
    PictureLoadResult openImage(const QString &path, PixelGrid &logo);
    // Forgets the image: the source view and thumbnail areas show the background, clip mode
    // is off and neither slider is in use.
    void closeImage();

    // Draws the picture from its file into the thumbnail of the grid's kind, then sets every
    // cell from the drawn pixel, greyed and thresholded with threshold.
    PictureLoadResult convertComplete(PixelGrid &grid, int threshold);
    // Rebuilds the grid of a kind the window switches to: converted from the image at the
    // "Full Image" position while one is open, all OffColour otherwise. Switching to the logo
    // first clears the taller picture thumbnail.
    PictureLoadResult convertForKind(PixelGrid &grid);
    // A "Full Image" slider step: stores the position (clamped to 0..255) and, while an
    // image is open, thresholds the grid again from the thumbnail as drawn, without touching
    // the file.
    void setFullPosition(int position, PixelGrid &grid);
    // The "Clipped Image" slider: stores the position for the next clip.
    void setClippedPosition(int position);

    // Switches clip mode. Turning it off puts the "Full Image" slider back in use and, while
    // an image is open, converts the grid afresh at that slider's position.
    PictureLoadResult toggleClipMode(PixelGrid &grid);
    // The area of the source view where a click clips.
    EdgeRect clipArea() const;
    // A click at point in clip mode with an image open: when it lies in clipArea(), the grid
    // takes the pixels right of and below it, black where they lie beyond the picture,
    // thresholded at the "Clipped Image" position; returns whether it clipped.
    bool clipAt(QPoint point, PixelGrid &grid);
    // The pointer moved to point: over clipArea() in clip mode with an image open, the
    // picture is drawn again (without the file) with clipFrame at the pointer, white being
    // transparent, and the result is true; elsewhere a frame left from before is removed.
    bool pointerMoved(QPoint point, const QImage &clipFrame);

    // The stretch edit of axis now holds value: clamps it (2..230 across, 2..181 down),
    // grows or shrinks the source view by the change and, with proportional on, makes the
    // other axis follow by the same amount within its limits, or refuses the change when
    // the other axis already sits at a limit. The picture is drawn again from its file when
    // the view changed; the result is that drawing's (a success when nothing was drawn).
    PictureLoadResult stretchChanged(Axis axis, int value);
    void setProportional(bool on) { m_proportional = on; }

    // The window's repaint: the frame, and while an image is open the picture in the source
    // view (without the file) and from its file in the thumbnail of kind.
    PictureLoadResult paint(ImageKind kind);

    bool imageOpen() const { return m_open; }
    const QString &imagePath() const { return m_path; }
    EdgeRect sourceView() const { return m_view; }
    QSize displaySize() const { return m_display; }
    QSize stretch() const { return m_stretch; }
    bool proportional() const { return m_proportional; }
    bool clipMode() const { return m_clipMode; }
    bool fullSliderInUse() const { return m_fullInUse; }
    int fullPosition() const { return m_fullPosition; }
    int clippedPosition() const { return m_clippedPosition; }

private:
    void clearSourceArea();
    void drawFrame();
    void sampleThumbnail(PixelGrid &grid) const;
    void layOutView(QSize natural);
    PictureLoadResult drawSourceView();
    // The stretch value of axis went from old to now, with the other axis left alone or
    // following by the same amount.
    PictureLoadResult stretchAlone(Axis axis, int old, int now);
    PictureLoadResult stretchTogether(Axis axis, int old, int now);
    PictureLoadResult grow(Axis axis, int difference, int value);
    PictureLoadResult shrink(Axis axis, int difference, int value);

    DrawingRaster &m_raster;
    PictureFile m_picture;
    QString m_path;
    bool m_open = false;
    EdgeRect m_view = DefaultView;
    QSize m_display;
    QSize m_stretch = QSize(StretchMin, StretchMin);
    bool m_proportional = false;
    bool m_clipMode = false;
    bool m_fullInUse = false;
    int m_fullPosition = SliderStart;
    int m_clippedPosition = SliderStart;
    QRect m_clipFrame; // where a clip frame is drawn, empty when none
};
