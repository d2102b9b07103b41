/*
 * Builds the main window's menu as a tree of plain entries and hands it out by reference. Two
 * helpers make the entries: a command carries an id and perhaps a picture, a popup carries
 * children and id 0. The entries hold no behaviour, so whoever shows the menu acts on the ids.
 */
#include "editor/window/MenuTemplate.h"

#include "editor/window/CommandIds.h"

using namespace CommandId;

namespace {

// The id must not be 0: without children, such an entry would count as a separator.
MenuItemEntry item(const char *text, int id, int picture = 0)
{
    return MenuItemEntry{QString::fromLatin1(text), id, picture, {}};
}

// Needs at least one child, since id 0 with no children is how isSeparator recognises a separator.
MenuItemEntry popup(const char *text, std::vector<MenuItemEntry> children)
{
    return MenuItemEntry{QString::fromLatin1(text), 0, 0, std::move(children)};
}

std::vector<MenuItemEntry> buildMainMenu()
{
    // "Solid" and "Hollow" stand under two popups, so only the id tells such commands apart, not
    // the text.
    return {
        popup("&File", {item("&Open\tCtrl+O", FileOpen, 159), item("&Close\tCtrl+C", FileClose),
                        item("&Save\tCtrl+S", FileSave, 156), item("Save &As", FileSaveAs),
                        item("&Exit", FileExit, 158)}),
        popup("&Edit", {item("&Undo\tCtrl+Z", EditUndo, 161), item("&Redo\tCtrl+Y", EditRedo, 162),
                        item("&Clear", EditClear, 163), item("Select All", EditSelectAll)}),
        popup("&Tools", {item("Generate &Binary String", ToolsBinaryString, 155),
                         item("Generate &Hex String", ToolsHexString, 153),
                         item("&Invert\tCtrl+Shift+I", ToolsInvert, 173),
                         item("&Outbox", ToolsOutbox)}),
        popup("&Image", {item("&Logo\tCtrl+Shift+L", ImageLogo),
                         item("Pic&ture Message\tCtrl+Shift+P", ImagePicture),
                         item("&Startup Logo\tCtrl+Shift+U", ImageStartupLogo)}),
        popup("&Drawing Tools",
              {item("Er&aser", DrawEraser, 165), item("&Pen", DrawPen, 164),
               item("&Line", DrawLine, 166),
               popup("&Rectangle", {item("&Solid", DrawRectSolid, 169), item("&Hollow", DrawRectHollow, 168)}),
               popup("&Elipse",
                     {item("&Solid", DrawEllipseSolid, 170), item("&Hollow", DrawEllipseHollow, 171)}),
               item("Buc&ket Fill", DrawBucketFill, 167)}),
        popup("&Help", {item("Vantiro &Help", HelpContents), item("&About Vantiro", HelpAbout, 172)}),
    };
}

} // namespace

const std::vector<MenuItemEntry> &mainMenuTemplate()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<MenuItemEntry> menu = buildMainMenu();
    return menu;
}
