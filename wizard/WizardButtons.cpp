/*
 * Fetches the strip image once per call and gives that same image to each button found; a null
 * from the typed lookup is what skips an id.
 */
#include "wizard/WizardButtons.h"

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "widgets/DialogTemplate.h"
#include "widgets/PictureButton.h"

namespace WizardButtons {

void skin(const CDialogTemplate &dialog, std::initializer_list<int> ids)
{
    const QImage strip = Artwork::image(ArtworkIds::kBitmapButtonStrip184);
    for (int id : ids) {
        if (auto *button = dialog.control<CPictureButton>(id)) {
            button->setStrip(strip, 5, 1, 1, 1, 1);
            button->setTextColour(Qt::white);
        }
    }
}

} // namespace WizardButtons
