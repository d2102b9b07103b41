#pragma once

#include <QString>

// A report for the window to show in the system's message box: title, heading, message and
// the box's buttons and picture codes. An empty report means there is nothing to show.
struct FileReport {
    static constexpr int kButtonsOk = 150;
    static constexpr int kPictureError = 101;
    static constexpr int kPictureWarning = 104;

    QString title;
    QString heading;
    QString message;
    int buttons = kButtonsOk;
    int picture = kPictureError;

    bool isEmpty() const { return message.isEmpty(); }
};
