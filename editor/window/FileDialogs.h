#pragma once

#include <QString>

class QWidget;

// How the main window asks the user for a file name. Filters are given in the system's own
// form, "Description|pattern;pattern||". Each call returns the chosen full path, or an empty
// string when the user cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &filter) = 0;
    // The caller confirms replacing an existing file itself, since it may still append an
    // extension to the chosen name.
    virtual QString saveFileName(QWidget *parent, const QString &filter) = 0;
};
