#pragma once

#include <initializer_list>

struct FileReport;

// The few services of the main window that the picture conversion panel uses: enabling and
// checking commands, and showing a failure. The window implements it; the panel sees nothing
// else of the window.
class ConversionHost
{
public:
    virtual ~ConversionHost() = default;

    // Enables or disables the toolbar buttons or controls with these command ids.
    virtual void setCommandEnabled(std::initializer_list<int> ids, bool enabled) = 0;
    // Checks or unchecks the toolbar buttons with these command ids.
    virtual void setCommandChecked(std::initializer_list<int> ids, bool checked) = 0;
    // Shows a file or picture failure; an empty report shows nothing.
    virtual void showReport(const FileReport &report) = 0;
};
