#pragma once

#include <QImage>

// Bitmap 227, the message box's face (280 x 196, yellow transparent): the product's badge in
// the top-left corner, the strip behind the heading and the dark "Details" panel behind the
// message. The places match the message box's template.
class MessageBoxArt
{
public:
    static QImage face();
};
