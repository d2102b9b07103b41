#pragma once

#include <QImage>

#include <initializer_list>

class CDialogTemplate;
class CPictureButton;

// The programs' push buttons: a picture strip of five frames with 1-pixel borders (the
// button strip 184 unless a button has its own) and white text. Every dialog of every
// deliverable draws its buttons this way.
namespace ButtonSkin {

// The button strip 184, decoded; decode it once where many buttons take it.
QImage strip();

// Gives button the strip and the white text.
void apply(CPictureButton &button, const QImage &strip);

// Skins the picture buttons of a built template with these ids with the button strip;
// ids that are no picture button are skipped.
void apply(const CDialogTemplate &dialogTemplate, std::initializer_list<int> ids);

} // namespace ButtonSkin
