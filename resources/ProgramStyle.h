#pragma once

#include <QProxyStyle>

// The programs' widget style: the platform's Fusion style with the few pieces that Fusion
// takes from picture files — the group box frame and the tool bar and menu bar extension
// arrows — drawn in code instead. Besides matching the teal dialogs, this keeps the picture
// decoders out of start-up: Fusion's own pictures go through format detection, which loads
// every image-format plug-in installed on the machine before the first window is painted.
class ProgramStyle : public QProxyStyle
{
public:
    ProgramStyle();

    // Makes a new ProgramStyle the application's style; needs the application object.
    static void apply();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

private:
    void drawGroupBoxFrame(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    static QIcon extensionArrow(Qt::Orientation orientation);
};
