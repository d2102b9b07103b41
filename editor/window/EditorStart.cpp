/*
 * Starts font and picture loading on threads at construction; applicationMade must wait for the
 * configuration before preparing fonts.
 */
#include "editor/window/EditorStart.h"

EditorStart::EditorStart() : EditorStart(ConverterDialog::pictures())
{
}

EditorStart::EditorStart(const ConverterDialog::Pictures &shown) : m_pictures(shown.bitmaps, shown.icons)
{
}

void EditorStart::applicationMade()
{
    m_fonts.waitForConfiguration();
    m_fonts.prepare(ConverterDialog::fonts());
}
