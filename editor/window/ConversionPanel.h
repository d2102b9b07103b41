#pragma once

#include "editor/import/ImageConverter.h"

#include <QObject>

class CDialogTemplate;
class ConversionHost;
class DrawingRaster;
class ImageDocument;
class ThresholdSlider;

// The main window's side of the picture conversion: it runs the converter from the window's
// commands, writes what it converts into the document's grids, and keeps the sliders, value
// boxes, indicators, stretch edits, link pictures and clip buttons showing the converter's
// state. A picture that becomes unreadable after it was opened is reported once, not at every
// redraw.
class ConversionPanel : public QObject
{
    Q_OBJECT
public:
    // The panel draws into raster, finds its controls in controls and puts its sliders on
    // clientArea, which shows raster; all of them, the host and the document outlive it.
    ConversionPanel(ConversionHost &host, ImageDocument &document, DrawingRaster &raster,
                    const CDialogTemplate &controls, QWidget *clientArea);

    ImageConverter &converter() { return m_converter; }
    const ImageConverter &converter() const { return m_converter; }
    // The darkness slider of the full picture (FullSlider) or of the clipped part
    // (ClipSlider); nullptr for any other id.
    QWidget *slider(int id) const;

    // Opens a picture file and makes the logo follow it; failures are reported and return
    // false. A picture whose file ends early opens as far as it goes, and is reported too.
    bool openImage(const QString &path);
    // Forgets the picture and shows the no-image state: the grids no longer follow it.
    void closeImage();
    // Rebuilds the current grid after the window switched to its kind.
    void convertForKind();
    // The window's repaint of the source view and thumbnail.
    void paint();

    void toggleClipMode();
    // A left click off the canvas: clips there in clip mode.
    void clickAt(QPoint point);
    // Pointer over the client area; true while the clip frame follows it.
    bool pointerMoved(QPoint point);

    void setProportional(bool on);
    void toggleProportional();
    // The arrow pictures: proportional off, the focus and a full selection in the edit, then
    // the release of the up-arrow key, which applies the number the edit holds.
    void focusStretchEdit(int editId);

protected:
    // Key releases in the stretch edits apply their numbers.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSliders();
    void connectStretch();
    void onFullSlider(int position);
    void onClipSlider(int position);
    void onStretchEdited(ImageConverter::Axis axis, int value);
    void syncControls();
    void syncSlider(int sliderId, int labelId, int valueId, int offId, int onId, bool inUse, int position);
    void syncStretch();
    void syncLink();
    void report(const PictureLoadResult &result);
    void reportOnce(const PictureLoadResult &result);
    template <class T>
    T *control(int id) const;

    ConversionHost &m_host;
    ImageDocument &m_document;
    const CDialogTemplate &m_controls;
    QWidget *m_clientArea;
    ImageConverter m_converter;
    ThresholdSlider *m_fullSlider = nullptr;
    ThresholdSlider *m_clipSlider = nullptr;
    bool m_failureShown = false;
};
