/*
 * Applies the edits that follow the conversion itself: moves first, then inversion, then the
 * network.
 */
#include "cli/ConversionRequest.h"

#include "editor/model/ImageDocument.h"

void ConversionRequest::finish(ImageDocument &document) const
{
    for (MoveDirection direction : moves)
        document.move(direction);
    if (invert)
        document.invert();
    // An empty network leaves the document with the one its input file carried.
    if (network)
        document.setNetwork(network);
}
