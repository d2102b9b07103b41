#pragma once

class QWidget;

// Puts right the hover state of the widgets of a window after the pointer moved while the
// window was not told (a modal dialog had it, a button was disabled under it): a widget
// that still counts itself under the mouse but no longer has the pointer over it is given
// the leave it missed, so it is no longer drawn as hovered.
class HoverReset
{
public:
    // Settles root and every widget below it against the pointer's real position.
    static void settle(QWidget *root);
};
