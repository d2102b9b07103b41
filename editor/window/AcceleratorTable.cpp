/*
 * Lists the main window's shortcuts as pairs of key combination and command id, which CommandBars
 * turns into actions.
 */
#include "editor/window/AcceleratorTable.h"

#include "editor/window/CommandIds.h"

using namespace CommandId;

const std::vector<AcceleratorEntry> &mainAcceleratorTable()
{
    // Built on the first call, so no key sequence is made during static initialisation; the
    // reference returned stays valid until the program ends.
    static const std::vector<AcceleratorEntry> table{
        {QKeySequence(Qt::CTRL | Qt::Key_C), FileClose},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), ToolsInvert},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), ImageLogo},
        {QKeySequence(Qt::CTRL | Qt::Key_O), FileOpen},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), ImagePicture},
        {QKeySequence(Qt::CTRL | Qt::Key_S), FileSave},
        {QKeySequence(Qt::Key_F1), HelpContents},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), EditRedo},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), EditUndo},
    };
    return table;
}
