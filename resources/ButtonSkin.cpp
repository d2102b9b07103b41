/*
 * Gives picture buttons their common look, either one at a time or by id across a built dialog.
 */
#include "resources/ButtonSkin.h"

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "widgets/DialogTemplate.h"
#include "widgets/PictureButton.h"

namespace ButtonSkin {

QImage strip()
{
    return Artwork::image(ArtworkIds::kBitmapButtonStrip184);
}

void apply(CPictureButton &button, const QImage &strip)
{
    // Five frames side by side: strip 184, 465 wide, gives 93 pixels each.
    button.setStrip(strip, 5, 1, 1, 1, 1);
    button.setTextColour(Qt::white);
}

void apply(const CDialogTemplate &dialogTemplate, std::initializer_list<int> ids)
{
    const QImage buttonStrip = strip();
    for (int id : ids) {
        // The lookup's null result is what skips an id.
        if (auto *button = dialogTemplate.control<CPictureButton>(id))
            apply(*button, buttonStrip);
    }
}

} // namespace ButtonSkin
