#pragma once

#include <QtGlobal>

// The two kinds of image the editor makes. The numbers are part of the system's data: they
// are the image type handed to the send dialog and the preview control.
enum class ImageKind : qint32 {
    Logo = 1,    // operator logo, 72 x 14
    Picture = 2, // picture message, 72 x 28
};

namespace ImageKinds {

constexpr int kWidth = 72;

constexpr int height(ImageKind kind)
{
    return kind == ImageKind::Logo ? 14 : 28;
}

constexpr int cellCount(ImageKind kind)
{
    return kWidth * height(kind);
}

} // namespace ImageKinds
