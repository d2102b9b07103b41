#pragma once

#include <QString>

#include <vector>

// One button of a toolbar template, or a separator (id 0). frame is the button's picture in
// the toolbar's bitmap strip; text is shown on the button (empty for none); tip is the
// tooltip, at most 79 characters.
struct ToolbarButtonEntry
{
    int id = 0;
    int frame = 0;
    bool checkable = false;
    QString text;
    QString tip;

    bool isSeparator() const { return id == 0; }
};

struct ToolbarEntry
{
    int bitmapId = 0;
    std::vector<ToolbarButtonEntry> buttons;
};

// The main toolbar (bitmap 196, at the top of the window).
const ToolbarEntry &mainToolbarTemplate();
// The drawing toolbar (bitmap 140, at the bottom of the window).
const ToolbarEntry &drawingToolbarTemplate();
