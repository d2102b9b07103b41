#pragma once

#include <initializer_list>

class CDialogTemplate;

// The messaging dialogs' push buttons: the picture strip 184 (5 frames, 1-pixel borders)
// with white text, given to the picture buttons of a built template by id.
namespace ButtonSkin {
void apply(const CDialogTemplate &dialogTemplate, std::initializer_list<int> ids);
}
