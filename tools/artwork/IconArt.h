#pragma once

#include <QImage>

// The program icons, drawn at any size on a 48-unit design grid with alpha.
class IconArt
{
public:
    static QImage converter(int size); // icon 128: the badge on a handset
    static QImage wizard(int size);    // icon 131: a gear with gateway waves
    static QImage preview(int size);   // icon 1: a handset display showing a logo
};
