#pragma once

#include <QWidget>

class DrawingRaster;

// The main window's client area: 680 x 570 pixels that show the window's raster and host
// its controls. Mouse events over the raster (not over a control) are handed on through the
// signals, in client pixels.
class ClientArea : public QWidget
{
    Q_OBJECT
public:
    ClientArea(const DrawingRaster &raster, QWidget *parent = nullptr);

signals:
    void leftPressed(QPoint point);
    void pointerMoved(QPoint point);
    void leftReleased(QPoint point);
    // The pointer left the client area.
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const DrawingRaster &m_raster;
};
