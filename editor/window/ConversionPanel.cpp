#include "editor/window/ConversionPanel.h"

#include "editor/window/CanvasDisplay.h"
#include "editor/window/ClientArea.h"
#include "editor/window/CommandIds.h"
#include "editor/window/ConverterDialog.h"
#include "editor/window/ConverterLayout.h"
#include "editor/window/StretchSpinStyle.h"
#include "editor/window/ThresholdSlider.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

using namespace CommandId;

namespace {

constexpr int kStretchMax = 230;

void setBoxColour(QWidget *box, quint32 colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(DrawingRaster::toRgb(colour)));
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    box->setAutoFillBackground(true);
}

} // namespace

ConversionPanel::ConversionPanel(ConverterDialog &window)
    : QObject(&window)
    , m_window(window)
    , m_converter(window.m_raster)
{
    buildSliders();
    connectStretch();
    for (int id : {FullValue, ClipValue})
        m_window.m_template.control<QTextEdit>(id)->document()->setDocumentMargin(0);
    syncControls();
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
    m_fullSlider = new ThresholdSlider(m_window.m_client);
    m_clipSlider = new ThresholdSlider(m_window.m_client);
    m_fullSlider->setGeometry(sliderRect(FullSlider));
    m_clipSlider->setGeometry(sliderRect(ClipSlider));
    m_fullSlider->setObjectName(QStringLiteral("control%1").arg(FullSlider));
    m_clipSlider->setObjectName(QStringLiteral("control%1").arg(ClipSlider));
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
    spinStyle->setParent(m_window.m_client);
    for (const auto &pair : pairs) {
        auto *edit = m_window.m_template.control<QLineEdit>(pair.edit);
        auto *spin = m_window.m_template.control<QSpinBox>(pair.spin);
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

void ConversionPanel::openImage(const QString &path)
{
    const LoadResult result = m_converter.openImage(path, m_window.m_logo);
    if (!result.ok()) {
        report(result);
        return;
    }
    m_failureShown = false;
    m_window.setCommandEnabled({ClipImage, DrawingClip, MainClip, SaveAndExit, ClearButton, DrawingClear, MainClear,
                                SaveFile, MainSave, Send},
                               true);
    syncControls();
    m_window.switchFromMenu(ImageKind::Logo);
    m_window.paintWindow();
}

void ConversionPanel::closeImage()
{
    m_converter.closeImage();
    syncControls();
}

void ConversionPanel::convertForKind(PixelGrid &grid)
{
    reportOnce(m_converter.convertForKind(grid));
}

void ConversionPanel::paint()
{
    reportOnce(m_converter.paint(m_window.m_kind));
}

void ConversionPanel::toggleClipMode()
{
    reportOnce(m_converter.toggleClipMode(m_window.currentGrid()));
    syncControls();
    redrawCanvas();
}

void ConversionPanel::clickAt(QPoint point)
{
    if (!m_converter.clipMode() || !m_converter.imageOpen())
        return;
    // The clip takes the picture's pixels, not those of the frame that follows the pointer.
    pointerMoved(QPoint(-1, -1));
    if (!m_converter.clipAt(point, m_window.currentGrid()))
        return;
    m_window.m_saved = false;
    m_window.setCommandEnabled({SaveAndExit, ClearButton, Send, SaveFile, MainSave}, true);
    redrawCanvas();
}

bool ConversionPanel::pointerMoved(QPoint point)
{
    const int frame = m_window.m_kind == ImageKind::Logo ? ArtworkIds::kBitmapClipFrameLogo174
                                                         : ArtworkIds::kBitmapClipFramePicture175;
    const bool over = m_converter.pointerMoved(point, Artwork::image(frame));
    m_window.m_client->update();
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
    setProportional(false);
    auto *edit = m_window.m_template.control<QLineEdit>(editId);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &release);
}

bool ConversionPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key released in a stretch edit applies the number it now holds.
    if (event->type() == QEvent::KeyRelease) {
        for (const auto &[id, axis] : {std::pair{StretchWidth, ImageConverter::Axis::Horizontal},
                                       std::pair{StretchHeight, ImageConverter::Axis::Vertical}}) {
            auto *edit = m_window.m_template.control<QLineEdit>(id);
            if (watched == edit && !edit->isReadOnly())
                onStretchEdited(axis, edit->text().toInt());
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Controls

void ConversionPanel::onFullSlider(int position)
{
    m_converter.setFullPosition(position, m_window.currentGrid());
    m_window.m_template.control<QTextEdit>(FullValue)->setPlainText(QString::number(m_converter.fullPosition()));
    redrawCanvas();
}

void ConversionPanel::onClipSlider(int position)
{
    m_converter.setClippedPosition(position);
    m_window.m_template.control<QTextEdit>(ClipValue)->setPlainText(QString::number(m_converter.clippedPosition()));
}

void ConversionPanel::onStretchEdited(ImageConverter::Axis axis, int value)
{
    reportOnce(m_converter.stretchChanged(axis, value));
    syncStretch();
    m_window.m_client->update();
}

void ConversionPanel::syncControls()
{
    syncSlider(FullSlider, FullLabel, FullValue, FullIndicatorOff, FullIndicatorOn, m_converter.fullSliderInUse(),
               m_converter.fullPosition());
    syncSlider(ClipSlider, ClipLabel, ClipValue, ClipIndicatorOff, ClipIndicatorOn, m_converter.clipMode(),
               m_converter.clippedPosition());
    const bool open = m_converter.imageOpen();
    m_window.setCommandEnabled({ClipImage, DrawingClip, MainClip}, open);
    m_window.setCommandChecked({DrawingClip, MainClip}, m_converter.clipMode());
    m_window.setCommandEnabled({StretchWidth, StretchHeight, StretchWidthSpin, StretchHeightSpin, LinkOff, LinkOn,
                                LinkToggle, ArrowHorizontal, ArrowVertical},
                               open);
    for (int id : {StretchWidth, StretchHeight})
        m_window.m_template.control<QLineEdit>(id)->setReadOnly(!open);
    syncStretch();
}

void ConversionPanel::syncSlider(int sliderId, int labelId, int valueId, int offId, int onId, bool inUse, int position)
{
    ThresholdSlider *control = sliderId == FullSlider ? m_fullSlider : m_clipSlider;
    {
        const QSignalBlocker blocker(control);
        control->setValue(position);
    }
    control->setEnabled(inUse);
    m_window.m_template.widget(labelId)->setEnabled(inUse);
    auto *box = m_window.m_template.control<QTextEdit>(valueId);
    box->setPlainText(QString::number(position));
    setBoxColour(box, ImageConverter::sliderBoxColour(inUse));
    m_window.m_template.widget(offId)->setVisible(!inUse);
    m_window.m_template.widget(onId)->setVisible(inUse);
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
        auto *edit = m_window.m_template.control<QLineEdit>(row.edit);
        const QString text = QString::number(row.value);
        if (edit->text() != text)
            edit->setText(text);
        auto *spin = m_window.m_template.control<QSpinBox>(row.spin);
        const QSignalBlocker blocker(spin);
        spin->setValue(row.value);
    }
    syncLink();
}

void ConversionPanel::syncLink()
{
    const bool proportional = m_converter.proportional();
    m_window.m_template.widget(LinkOff)->setVisible(!proportional);
    m_window.m_template.widget(LinkOn)->setVisible(proportional);
}

void ConversionPanel::report(const LoadResult &result)
{
    m_window.showReport(result.report());
}

void ConversionPanel::reportOnce(const LoadResult &result)
{
    if (!result.hasReport() || m_failureShown)
        return;
    m_failureShown = true;
    report(result);
}

void ConversionPanel::redrawCanvas()
{
    m_window.m_display->drawCanvas(m_window.currentGrid());
    m_window.m_display->drawPreview(m_window.currentGrid());
    m_window.m_client->update();
}
