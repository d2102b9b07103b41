#pragma once

#include <initializer_list>

class CDialogTemplate;

// The wizard's push buttons: drawn from the program's button strip with white text, as
// every dialog of the programs draws them.
namespace WizardButtons {

// Skins the picture buttons with these ids; ids that are no picture button are skipped.
void skin(const CDialogTemplate &dialog, std::initializer_list<int> ids);

} // namespace WizardButtons
