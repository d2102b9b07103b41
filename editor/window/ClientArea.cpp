/*
 * Shows a raster owned elsewhere, which must outlive the widget, and turns mouse events into
 * signals.
 */
#include "editor/window/ClientArea.h"

#include "editor/import/DrawingRaster.h"

#include <QMouseEvent>
#include <QPainter>

ClientArea::ClientArea(const DrawingRaster &raster, QWidget *parent)
    : QWidget(parent)
    , m_raster(raster)
{
    // Widget and raster share one size, so a mouse position is also a raster position.
    setFixedSize(raster.size());
    // Without tracking, moves would be reported only while a button is held.
    setMouseTracking(true);
    // Painting covers the whole exposed area, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_raster.image(), event->rect());
}

void ClientArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint());
}

void ClientArea::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMoved(event->position().toPoint());
}

void ClientArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit leftReleased(event->position().toPoint());
}

void ClientArea::leaveEvent(QEvent *)
{
    emit pointerLeft();
}
