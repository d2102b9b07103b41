#pragma once

#include <QSlider>

// A darkness slider that draws itself: the window background around a channel with a bump
// edge, tick marks every 17 values, and a five-cornered thumb pointing down, teal at rest and
// green while dragged, and the dotted focus rectangle around it all while it has the focus. Range 0 to 255, page step 5, start position 128, disabled at start.
class ThresholdSlider : public QSlider
{
    Q_OBJECT
public:
    explicit ThresholdSlider(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The rectangle the thumb covers at the current position, in widget pixels.
    QRect thumbRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int valueAt(int x) const;
    int thumbTravel() const;
    void paintChannel(QPainter &painter) const;
    void paintTicks(QPainter &painter) const;
    void paintThumb(QPainter &painter) const;

    int m_dragOffset = 0;
};
