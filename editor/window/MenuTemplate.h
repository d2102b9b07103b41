#pragma once

#include <QString>

#include <vector>

// One entry of a menu template: a command item (id > 0), a popup with children (id 0) or a
// separator (empty text, id 0, no children). pictureId names the 16 x 16 bitmap drawn beside
// the item, 0 for none.
struct MenuItemEntry
{
    QString text;
    int id = 0;
    int pictureId = 0;
    std::vector<MenuItemEntry> children;

    bool isPopup() const { return !children.empty(); }
    bool isSeparator() const { return id == 0 && children.empty(); }
};

// The main window's menu: the top-level popups in order, with the texts, command ids
// and pictures of every item. Accelerator texts after a tab are shown, not bound; the
// accelerator table binds them.
const std::vector<MenuItemEntry> &mainMenuTemplate();
