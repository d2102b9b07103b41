// The entry of the sending module (see SendingModule.h).

#include "editor/window/EditorSending.h"
#include "editor/window/SendingModule.h"

extern "C" Q_DECL_EXPORT WindowSending *picorraSending(QWidget *window, const SendDialogs::Seams &seams)
{
    static_assert(std::is_same_v<decltype(&picorraSending), SendingModule::Entry>);
    return new EditorSending(window, seams);
}
