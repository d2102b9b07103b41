/*
 * Gives every listed id that yields a picture button in the template the same button strip and
 * white text; other ids are passed over, so the template must be built first.
 */
#include "messaging/dialogs/ButtonSkin.h"

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "widgets/DialogTemplate.h"
#include "widgets/PictureButton.h"

void ButtonSkin::apply(const CDialogTemplate &dialogTemplate, std::initializer_list<int> ids)
{
    const QImage strip = Artwork::image(ArtworkIds::kBitmapButtonStrip184);
    for (int id : ids) {
        if (auto *button = dialogTemplate.control<CPictureButton>(id)) {
            button->setStrip(strip, 5, 1, 1, 1, 1);
            button->setTextColour(Qt::white);
        }
    }
}
