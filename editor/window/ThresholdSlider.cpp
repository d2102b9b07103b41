/*
 * Paints a horizontal slider from 0 to 255 by hand and handles its mouse events itself. Thumb,
 * ticks and pointer all use the same mapping over thumbTravel, so what is drawn and what is hit
 * agree. A press on the thumb stores the grab offset and sets the slider-down state, which moves
 * rely on until the release clears it; a press beside the thumb steps by a page. It starts
 * disabled, so its owner must enable it before it takes input.
 */
#include "editor/window/ThresholdSlider.h"

#include "widgets/FocusRectangle.h"
#include "resources/DialogColours.h"
#include "resources/colours/ProgramColours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>

namespace {

constexpr int kThumbWidth = 11;
constexpr int kThumbHeight = 12;
constexpr int kTickStep = 17;
const QColor kBackground = DialogColours::fromColourRef(ProgramColours::kBackground);
const QColor kThumbDragged(0, 255, 0);
const QColor kLight(170, 210, 215);
const QColor kDark(20, 50, 54);

} // namespace

ThresholdSlider::ThresholdSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(0, 255);
    setPageStep(5);
    setSingleStep(1);
    setTickInterval(kTickStep);
    setTickPosition(QSlider::TicksBelow);
    setValue(128);
    setEnabled(false);
    // Qt no longer clears the background with this set, so paintEvent has to fill the whole widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ThresholdSlider::sizeHint() const
{
    return {116, 18};
}

// The pixels the thumb's left edge can move: 105 at a width of 116. A widget narrower than the
// thumb gives 0, not a negative span.
int ThresholdSlider::thumbTravel() const
{
    return qMax(0, width() - kThumbWidth);
}

QRect ThresholdSlider::thumbRect() const
{
    const int x = QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), thumbTravel());
    return {x, 0, kThumbWidth, qMin(kThumbHeight, height())};
}

int ThresholdSlider::valueAt(int x) const
{
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x, thumbTravel());
}

void ThresholdSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    paintChannel(painter);
    paintTicks(painter);
    paintThumb(painter);
    if (hasFocus())
        FocusRectangle::draw(painter, rect().adjusted(0, 0, -1, -1), Qt::white);
}

// The channel follows the path of the thumb's centre: at a width of 116 the centre runs from x 5
// to 110, the channel from 3 to 111.
void ThresholdSlider::paintChannel(QPainter &painter) const
{
    // A bump edge: a raised outer frame around a sunken inner one.
    const QRect outer(kThumbWidth / 2 - 2, kThumbHeight / 2 - 3, width() - kThumbWidth + 4, 6);
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    auto frame = [&painter](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    frame(outer, kLight, kDark);
    frame(inner, kDark, kLight);
}

void ThresholdSlider::paintTicks(QPainter &painter) const
{
    painter.setPen(isEnabled() ? Qt::white : kLight);
    const int top = kThumbHeight + 2;
    // The maximum gets no tick: the marks stand at 0, 17 and so on up to 238, fifteen in all.
    for (int value = minimum(); value < maximum(); value += kTickStep) {
        // Half a thumb's width moves the tick from the thumb's left edge to under its tip.
        const int x = QStyle::sliderPositionFromValue(minimum(), maximum(), value, thumbTravel()) + kThumbWidth / 2;
        painter.drawLine(x, top, x, height() - 1);
    }
}

void ThresholdSlider::paintThumb(QPainter &painter) const
{
    const QRect r = thumbRect();
    const int shoulder = r.top() + r.height() / 2;
    // A box whose lower half narrows to a point: at full height the shoulders lie at y 6 and the
    // tip at y 11.
    const QPolygon shape({r.topLeft(), r.topRight(), QPoint(r.right(), shoulder),
                          QPoint(r.center().x(), r.bottom()), QPoint(r.left(), shoulder)});
    painter.setPen(isEnabled() ? Qt::white : kLight);
    painter.setBrush(isSliderDown() ? kThumbDragged : kBackground);
    painter.drawPolygon(shape);
}

void ThresholdSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    const QRect thumb = thumbRect();
    if (x >= thumb.left() && x <= thumb.right()) {
        m_dragOffset = x - thumb.left();
        setSliderDown(true);
        // The thumb's fill shows the drag state, and a press alone changes no value, so the
        // repaint is requested here.
        update();
    } else {
        triggerAction(x < thumb.left() ? SliderPageStepSub : SliderPageStepAdd);
    }
    event->accept();
}

void ThresholdSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!isSliderDown())
        return;
    // Taking off the grab offset keeps the thumb from jumping to the pointer. Grabbed 5 pixels in
    // and moved to x 68, its left edge goes to 63, which is value 153 at a travel of 105.
    // Positions past either end give the minimum or maximum.
    setSliderPosition(valueAt(event->position().toPoint().x() - m_dragOffset));
    event->accept();
}

void ThresholdSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (isSliderDown()) {
        setSliderDown(false);
        update();
    }
    event->accept();
}
