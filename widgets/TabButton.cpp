/*
 * Paints and drives a two-state box on top of a line edit whose own typing, menu and caret
 * handling are switched off. A left press flips the state, repaints, takes the focus and then
 * emits the notice, so a connected slot already reads the new state. Colours and caption come from
 * one setup call, and until it has run, painting falls back to the base edit.
 */
#include "widgets/TabButton.h"

#include "widgets/FocusRectangle.h"

#include <QMouseEvent>
#include <QPainter>

CTabButton::CTabButton(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setCursor(Qt::ArrowCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CTabButton::initialise(const QColor &releasedColour, const QColor &pressedColour,
                            const QColor &textColour, int initialState, const QString &caption)
{
    m_releasedColour = releasedColour;
    m_pressedColour = pressedColour;
    m_releasedText = textColour;
    // Both text colours are overwritten here, so setTextColours() has to be called after this
    // method to have an effect.
    m_pressedText = textColour;
    m_pressed = initialState == Pressed;
    m_caption = caption;
    m_ready = true;
    m_unchanged = true;
    setFrame(false);
    setFont(tabFont());
    // Once the box is ready, paintEvent() draws m_caption and not the edit's text, so a later
    // setText() alone would not change what is shown.
    setText(caption);
    show();
    update();
}

void CTabButton::setTextColours(const QColor &releasedText, const QColor &pressedText)
{
    m_releasedText = releasedText;
    m_pressedText = pressedText;
    update();
}

void CTabButton::toggle()
{
    m_pressed = !m_pressed;
    update();
}

QFont CTabButton::tabFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    font.setItalic(false);
    return font;
}

void CTabButton::paintEvent(QPaintEvent *event)
{
    if (!m_ready) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_pressed ? m_pressedColour : m_releasedColour);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height: for a box 100
    // wide the rectangle is 99 wide and its right edge falls on column 99, the last visible one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.setPen(m_pressed ? m_pressedText : m_releasedText);
    const QRect captionArea = rect().adjusted(1, kCaptionTop, -1, 0);
    painter.drawText(captionArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_caption);
    if (hasFocus())
        FocusRectangle::draw(painter, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1),
                             m_pressed ? m_pressedText : m_releasedText);
}

void CTabButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = !m_pressed;
    m_unchanged = false;
    // repaint() paints at once, where update() would wait for the event loop, so the new state is
    // on screen even if a slot of notice() takes long.
    repaint();
    setFocus(Qt::MouseFocusReason);
    emit notice();
}

void CTabButton::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void CTabButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click here, and the base QWidget handler would
    // treat it as a press; ignoring it makes a double click flip the state once, not twice.
    event->ignore();
}

void CTabButton::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}

void CTabButton::focusInEvent(QFocusEvent *event)
{
    // This bypasses QLineEdit's handler, which would start the caret, while QWidget's still
    // requests the repaint that shows the focus rectangle.
    QWidget::focusInEvent(event);
}

void CTabButton::inputMethodEvent(QInputMethodEvent *event)
{
    event->ignore();
}
