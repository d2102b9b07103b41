#pragma once

#include <QString>

// A failure the user is told about: a heading and a message, and whether it is an error or a
// warning. The window shows it in its message box under its own title, with OK alone. An
// empty report means there is nothing to show. Both the logo files and the picture import
// describe their failures with it.
struct FileReport {
    enum class Tone { Error, Warning };

    QString heading;
    QString message;
    Tone tone = Tone::Error;

    bool isEmpty() const { return message.isEmpty(); }

    // A "Read Image Error" report with the given message.
    static FileReport readError(const QString &message, Tone tone = Tone::Error);
    // The read error for a file that holds no image the system accepts.
    static FileReport notAnImageFile();
};
