#pragma once

#include <QString>

// A report for the window to show in the system's message box: title, heading, message and
// the box's button and picture codes. An empty report means there is nothing to show. Both the
// logo files and the picture import describe their failures with it.
struct FileReport {
    // The message box's codes: OK alone, and the error and warning pictures.
    static constexpr int kButtonsOk = 150;
    static constexpr int kPictureError = 101;
    static constexpr int kPictureWarning = 104;

    QString title;
    QString heading;
    QString message;
    int buttons = kButtonsOk;
    int picture = kPictureError;

    bool isEmpty() const { return message.isEmpty(); }

    // A report under the converter's title, with OK alone.
    static FileReport converter(const QString &heading, const QString &message,
                                int picture = kPictureError);
    // A "Read Image Error" report with the given message.
    static FileReport readError(const QString &message, int picture = kPictureError);
    // The read error for a file that holds no image the system accepts.
    static FileReport notAnImageFile();
};
