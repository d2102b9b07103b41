#pragma once

#include "resources/colours/ProgramColours.h"

#include <QImage>
#include <QLatin1StringView>
#include <QString>
#include <QWidget>

// The preview control: draws an operator logo or a picture message from its bit string,
// one device pixel per image pixel, from the control's top-left corner, unscaled. It takes
// no input and fires no events.
//
// The string decides the size: 1040 characters draw a logo (14 rows of 72), 2048 a
// picture (28 rows); the 32 header characters are skipped, "0" is an off pixel and any
// other character an on pixel. A string of any other length draws nothing new and leaves
// what is on screen as it was; nothing beyond the string's end is ever read.
//
// The background is filled at the first painting and wherever a complete image does not
// reach when it is drawn, so a logo drawn after a picture leaves nothing of the picture's
// lower rows on screen.
//
// Like every drawing window of the system, the control draws into an off-screen raster of
// its own size; painting only blits it.
class CVueltraCtrl : public QWidget
{
    Q_OBJECT
    // The bit string to show; setting it stores the text and draws the pixels at once.
    Q_PROPERTY(QString ImageStr READ imageStr WRITE setImageStr)
    // Stored and returned; it does not affect drawing.
    Q_PROPERTY(qint32 ImageType READ imageType WRITE setImageType)

public:
    static constexpr QLatin1StringView kProgId{"VUELTRA.VueltraCtrl.1"};
    static constexpr QLatin1StringView kClassId{"{2CFB2615-B849-4DA3-B38F-0210A6CC4168}"};
    // Background and off pixels (red 62, green 124, blue 132); on pixels are black.
    static constexpr QRgb kBackground = ProgramColours::rgb(ProgramColours::kBackground);
    static constexpr QRgb kOn = 0xFF000000;

    explicit CVueltraCtrl(QWidget *parent = nullptr);

    QString imageStr() const { return m_imageStr; }
    void setImageStr(const QString &imageStr);
    qint32 imageType() const { return m_imageType; }
    void setImageType(qint32 imageType) { m_imageType = imageType; }

    // Stores imgStr as ImageStr without drawing it; the next painting shows it. Always true.
    Q_INVOKABLE bool LoadImage(const QString &imgStr);
    // Shows the about box, modal to the control's window; returns at once.
    Q_INVOKABLE void AboutBox();

    // The size of a picture, the largest image the control draws.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void draw();
    void drawPixels();

    QImage m_raster;
    QString m_imageStr;
    qint32 m_imageType = 0;
    bool m_backgroundPainted = false;
};
