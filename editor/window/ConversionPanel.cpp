/*
 * Carries each user action on a picture to the converter, then writes the converter's state back
 * into the controls. The converter holds positions, stretch and modes; the widgets are only a view
 * of them, and the refresh blocks the slider and spin signals so that it does not run as a new
 * user action. Grids are changed inside the document's rewrite, which hands the wanted grid to the
 * converter. A failure to open is shown at once, while failures of later conversions and repaints
 * pass a flag that the next successful opening resets.
 */
#include "editor/window/ConversionPanel.h"

#include "editor/import/DrawingRaster.h"
#include "editor/model/ImageDocument.h"
#include "editor/window/CommandIds.h"
#include "editor/window/ConversionHost.h"
#include "editor/window/ConverterLayout.h"
#include "editor/window/StretchSpinStyle.h"
#include "editor/window/ThresholdSlider.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "widgets/DialogTemplate.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

using namespace CommandId;

namespace {

// Upper end of the two spin buttons; the lower end is the converter's own minimum. A typed number
// is not held to it here but goes to the converter as it is.
constexpr int kStretchMax = 230;

// The colour comes in the raster's own form, so toRgb converts it before Qt sees it. Base is the
// role a text edit fills its background with.
void setBoxColour(QWidget *box, quint32 colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(DrawingRaster::toRgb(colour)));
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

} // namespace

ConversionPanel::ConversionPanel(ConversionHost &host, ImageDocument &document, DrawingRaster &raster,
                                 const CDialogTemplate &controls, QWidget *clientArea)
    : m_host(host)
    , m_document(document)
    , m_controls(controls)
    , m_clientArea(clientArea)
    , m_converter(raster)
{
    // The order matters: syncControls writes to the sliders and calls the host, so the sliders
    // must exist by then, and the host must already have its toolbar and controls.
    buildSliders();
    connectStretch();
    for (int id : {FullValue, ClipValue})
        control<QTextEdit>(id)->document()->setDocumentMargin(0);
    syncControls();
}

template <class T>
T *ConversionPanel::control(int id) const
{
    return m_controls.control<T>(id);
}

QWidget *ConversionPanel::slider(int id) const
{
    if (id == FullSlider)
        return m_fullSlider;
    if (id == ClipSlider)
        return m_clipSlider;
    return nullptr;
}

void ConversionPanel::buildSliders()
{
    // The sliders are not part of the dialog template, so they take their places from the layout
    // and their names from the template's rule for ids. As children of the client area they are
    // deleted with it.
    m_fullSlider = new ThresholdSlider(m_clientArea);
    m_clipSlider = new ThresholdSlider(m_clientArea);
    m_fullSlider->setGeometry(sliderRect(FullSlider));
    m_clipSlider->setGeometry(sliderRect(ClipSlider));
    m_fullSlider->setObjectName(CDialogTemplate::objectName(FullSlider));
    m_clipSlider->setObjectName(CDialogTemplate::objectName(ClipSlider));
    connect(m_fullSlider, &QSlider::valueChanged, this, &ConversionPanel::onFullSlider);
    connect(m_clipSlider, &QSlider::valueChanged, this, &ConversionPanel::onClipSlider);
}

void ConversionPanel::connectStretch()
{
    const struct {
        int edit;
        int spin;
        ImageConverter::Axis axis;
    } pairs[] = {{StretchWidth, StretchWidthSpin, ImageConverter::Axis::Horizontal},
                 {StretchHeight, StretchHeightSpin, ImageConverter::Axis::Vertical}};
    // Shared by both spin buttons; a child of their parent made after them, so it outlives them.
    auto *spinStyle = new StretchSpinStyle;
    spinStyle->setParent(m_clientArea);
    for (const auto &pair : pairs) {
        auto *edit = control<QLineEdit>(pair.edit);
        auto *spin = control<QSpinBox>(pair.spin);
        // Set before valueChanged is connected, because setRange moves the value into the range
        // and may emit the signal; the converter would take that for an edit.
        spin->setRange(ImageConverter::StretchMin, kStretchMax);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        spin->setStyle(spinStyle);
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, axis = pair.axis] { onStretchEdited(axis, edit->text().toInt()); });
        edit->installEventFilter(this);
        connect(spin, &QSpinBox::valueChanged, this, [this, axis = pair.axis](int value) { onStretchEdited(axis, value); });
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

bool ConversionPanel::openImage(const QString &path)
{
    // A result can be ok and still carry a report, so the report is shown before success is
    // decided.
    const PictureLoadResult result
        = m_document.rewrite(ImageKind::Logo, [&](PixelGrid &logo) { return m_converter.openImage(path, logo); });
    if (result.hasReport())
        report(result);
    if (!result.ok())
        return false;
    // The new picture may again report one failure of its own.
    m_failureShown = false;
    m_host.setCommandEnabled({ClipImage, DrawingClip, MainClip, SaveAndExit, ClearButton, DrawingClear, MainClear,
                                SaveFile, MainSave, Send},
                               true);
    syncControls();
    return true;
}

void ConversionPanel::closeImage()
{
    m_converter.closeImage();
    syncControls();
}

void ConversionPanel::convertForKind()
{
    reportOnce(m_document.rewrite(m_document.kind(), [this](PixelGrid &grid) { return m_converter.convertForKind(grid); }));
}

void ConversionPanel::paint()
{
    reportOnce(m_converter.paint(m_document.kind()));
}

void ConversionPanel::toggleClipMode()
{
    reportOnce(m_document.rewrite(m_document.kind(), [this](PixelGrid &grid) { return m_converter.toggleClipMode(grid); }));
    syncControls();
}

void ConversionPanel::clickAt(QPoint point)
{
    if (!m_converter.clipMode() || !m_converter.imageOpen())
        return;
    // The clip takes the picture's pixels, not those of the frame that follows the pointer.
    pointerMoved(QPoint(-1, -1));
    // clipAt tells whether it clipped anything. Without a clip the document is not marked as
    // edited and no command is enabled.
    if (!m_document.rewrite(m_document.kind(), [&](PixelGrid &grid) { return m_converter.clipAt(point, grid); }))
        return;
    m_document.markEdited();
    m_host.setCommandEnabled({SaveAndExit, ClearButton, Send, SaveFile, MainSave}, true);
}

bool ConversionPanel::pointerMoved(QPoint point)
{
    // The frame's picture depends on the kind of grid the clip would fill. A point outside the
    // area, such as (-1, -1), takes the frame away, and the repaint below then removes it from
    // view.
    const int frame = m_document.kind() == ImageKind::Logo ? ArtworkIds::kBitmapClipFrameLogo174
                                                         : ArtworkIds::kBitmapClipFramePicture175;
    const bool over = m_converter.pointerMoved(point, Artwork::image(frame));
    m_clientArea->update();
    return over;
}

void ConversionPanel::setProportional(bool on)
{
    m_converter.setProportional(on);
    syncLink();
}

void ConversionPanel::toggleProportional()
{
    setProportional(!m_converter.proportional());
}

void ConversionPanel::focusStretchEdit(int editId)
{
    // Switched off first, so that the number applied at the end is not taken as a proportional
    // change. An id other than StretchWidth counts as the vertical axis there.
    setProportional(false);
    auto *edit = control<QLineEdit>(editId);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    onStretchEdited(editId == StretchWidth ? ImageConverter::Axis::Horizontal : ImageConverter::Axis::Vertical,
                    edit->text().toInt());
}

bool ConversionPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key released in a stretch edit applies the number it now holds, unless it is still
    // below the minimum: "100" is typed through "1" and "10", which are raised only when the
    // edit is finished (Enter, leaving it). A number above the maximum is clamped at once.
    if (event->type() == QEvent::KeyRelease) {
        for (const auto &[id, axis] : {std::pair{StretchWidth, ImageConverter::Axis::Horizontal},
                                       std::pair{StretchHeight, ImageConverter::Axis::Vertical}}) {
            // Text that is not a number reads as 0 and so stays below the minimum. Without a
            // picture the edits are read-only, and their keys apply nothing.
            auto *edit = control<QLineEdit>(id);
            const int value = edit->text().toInt();
            if (watched == edit && !edit->isReadOnly() && value >= ImageConverter::StretchMin)
                onStretchEdited(axis, value);
        }
    }
    // The base filter returns false, so the edit still gets the key.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Controls

void ConversionPanel::onFullSlider(int position)
{
    // A move of this slider rewrites the current grid at once. The box then shows the position the
    // converter holds, not the one passed in.
    m_document.rewrite(m_document.kind(), [&](PixelGrid &grid) { m_converter.setFullPosition(position, grid); });
    control<QTextEdit>(FullValue)->setPlainText(QString::number(m_converter.fullPosition()));
}

void ConversionPanel::onClipSlider(int position)
{
    // Unlike onFullSlider, this rewrites no grid: the converter just takes the position.
    m_converter.setClippedPosition(position);
    control<QTextEdit>(ClipValue)->setPlainText(QString::number(m_converter.clippedPosition()));
}

void ConversionPanel::onStretchEdited(ImageConverter::Axis axis, int value)
{
    // The converter decides which stretch it accepts, so both axes are read back from it, and a
    // number it corrected replaces the typed one.
    reportOnce(m_converter.stretchChanged(axis, value));
    syncStretch();
    m_clientArea->update();
}

void ConversionPanel::syncControls()
{
    syncSlider(FullSlider, FullLabel, FullValue, FullIndicatorOff, FullIndicatorOn, m_converter.fullSliderInUse(),
               m_converter.fullPosition());
    syncSlider(ClipSlider, ClipLabel, ClipValue, ClipIndicatorOff, ClipIndicatorOn, m_converter.clipMode(),
               m_converter.clippedPosition());
    const bool open = m_converter.imageOpen();
    m_host.setCommandEnabled({ClipImage, DrawingClip, MainClip}, open);
    m_host.setCommandChecked({DrawingClip, MainClip}, m_converter.clipMode());
    m_host.setCommandEnabled({StretchWidth, StretchHeight, StretchWidthSpin, StretchHeightSpin, LinkOff, LinkOn,
                                LinkToggle, ArrowHorizontal, ArrowVertical},
                               open);
    for (int id : {StretchWidth, StretchHeight})
        control<QLineEdit>(id)->setReadOnly(!open);
    syncStretch();
}

void ConversionPanel::syncSlider(int sliderId, int labelId, int valueId, int offId, int onId, bool inUse, int position)
{
    ThresholdSlider *threshold = sliderId == FullSlider ? m_fullSlider : m_clipSlider;
    {
        // Without the blocker a mere refresh would reach onFullSlider and rewrite the grid. It
        // ends with the inner scope, so the user's own moves signal again.
        const QSignalBlocker blocker(threshold);
        threshold->setValue(position);
    }
    threshold->setEnabled(inUse);
    m_controls.widget(labelId)->setEnabled(inUse);
    auto *box = control<QTextEdit>(valueId);
    box->setPlainText(QString::number(position));
    setBoxColour(box, ImageConverter::sliderBoxColour(inUse));
    m_controls.widget(offId)->setVisible(!inUse);
    m_controls.widget(onId)->setVisible(inUse);
}

void ConversionPanel::syncStretch()
{
    const QSize stretch = m_converter.stretch();
    const struct {
        int edit;
        int spin;
        int value;
    } rows[] = {{StretchWidth, StretchWidthSpin, stretch.width()}, {StretchHeight, StretchHeightSpin, stretch.height()}};
    for (const auto &row : rows) {
        // An unchanged number is left alone, so a selection in the edit stays.
        auto *edit = control<QLineEdit>(row.edit);
        const QString text = QString::number(row.value);
        if (edit->text() != text)
            edit->setText(text);
        auto *spin = control<QSpinBox>(row.spin);
        // Otherwise setValue would call onStretchEdited, which comes back to this method while
        // only some of the rows are written. The edit needs no blocker: setText does not emit
        // editingFinished.
        const QSignalBlocker blocker(spin);
        spin->setValue(row.value);
    }
    syncLink();
}

void ConversionPanel::syncLink()
{
    const bool proportional = m_converter.proportional();
    m_controls.widget(LinkOff)->setVisible(!proportional);
    m_controls.widget(LinkOn)->setVisible(proportional);
}

void ConversionPanel::report(const PictureLoadResult &result)
{
    m_host.showReport(result.report());
}

void ConversionPanel::reportOnce(const PictureLoadResult &result)
{
    // If three repaints in a row fail, the first shows its report and sets the flag, and the other
    // two stay silent until openImage succeeds.
    if (!result.hasReport() || m_failureShown)
        return;
    m_failureShown = true;
    report(result);
}
