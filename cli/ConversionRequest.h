#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/formats/FormatResult.h"
#include "editor/model/ToolOperations.h"

#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class ImageDocument;

// What one conversion is asked to do, as the editor would be told it step by step. Every
// choice left out is what Open Image gives: a logo at the automatic threshold of the whole
// picture, unmoved and not inverted.
struct ConversionRequest
{
    std::optional<ImageKind> kind;      // nothing: the picture's logo, or a logo file's own kind
    std::optional<int> threshold;       // 0..255; nothing: the automatic threshold
    std::optional<QRect> clip;          // in pixels of the picture as the source view shows it
    std::optional<QSize> stretch;       // the source view's size, as the stretch edits take it
    std::vector<MoveDirection> moves;   // in the order given
    bool invert = false;
    std::optional<NetworkCode> network; // for a file that carries one; replaces the input's
    bool acceptCutShort = false;        // a picture whose file ends early converts from what it holds

    // True when the request asks for something only a picture can give.
    bool needsPicture() const { return threshold || clip || stretch; }
    // What the request does to a converted document before it is written: the moves, the
    // inversion and the network.
    void finish(ImageDocument &document) const;
};
