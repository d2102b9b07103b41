/*
 * Holds the fixed contents of the window's two toolbars as plain data. Small helpers build button
 * and separator entries, and each public function returns a table made on its first call and
 * shared by later callers, so the references stay valid until static destruction at exit.
 */
#include "editor/window/ToolbarTemplate.h"

#include "editor/window/CommandIds.h"

using namespace CommandId;

namespace {

constexpr int kMaxTipLength = 79;

ToolbarButtonEntry button(int id, int frame, const char *text, const char *tip, bool checkable = false)
{
    // left() cuts silently, so a longer tip loses its end instead of failing.
    return ToolbarButtonEntry{id, frame, checkable, QString::fromLatin1(text),
                             QString::fromLatin1(tip).left(kMaxTipLength)};
}

ToolbarButtonEntry separator()
{
    // The default id 0 is what isSeparator() tests, so no real button may use it.
    return ToolbarButtonEntry{};
}

} // namespace

const ToolbarEntry &mainToolbarTemplate()
{
    static const ToolbarEntry entry{196,
                                  {button(MainOpen, 0, "", "Open a new Image (Ctrl+O)"), separator(),
                                   button(MainUndo, 1, "", "Undo (Ctrl + Z)"),
                                   button(MainRedo, 2, "", "Redo (Ctrl + Y)"), separator(),
                                   button(MainSave, 3, "", "Save Logo/Picture"),
                                   button(MainLoad, 4, "", "Load a saved logo/picture message"), separator(),
                                   button(MainClip, 5, "", "Clip an Image", true),
                                   button(MainClear, 6, "", "Clear All")}};
    return entry;
}

const ToolbarEntry &drawingToolbarTemplate()
{
    // Frames count buttons only: Clear is 3 and Clip Image 4 despite the two separators between
    // them.
    static const ToolbarEntry entry{140,
                                  {button(DrawingPen, 0, "Pen", "Pen"), button(DrawingEraser, 1, "Eraser", "Eraser"),
                                   separator(), button(DrawingInvert, 2, "Invert", "Invert"),
                                   button(DrawingClear, 3, "Clear", "Clear all"), separator(), separator(),
                                   button(DrawingClip, 4, "Clip Image", "Clip a Logo/Picture from the Image", true),
                                   separator(), separator(), button(DrawingUndo, 5, "Undo", "Undo"),
                                   button(DrawingRedo, 6, "Redo", "Redo")}};
    return entry;
}
