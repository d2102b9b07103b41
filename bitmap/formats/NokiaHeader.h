#pragma once

#include <QByteArray>
#include <QtGlobal>

class PixelGrid;

// The pieces the operator logo and group graphic headers share.
class NokiaHeader
{
public:
    static void appendU16Le(QByteArray &bytes, quint16 value);
    // The width and height (16 bits each), then the three closing fields 1, 1 and 0.
    static void appendSizeAndTrailer(QByteArray &bytes, const PixelGrid &grid);
};
