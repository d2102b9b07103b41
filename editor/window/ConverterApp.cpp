#include "editor/window/ConverterApp.h"

#include "editor/window/ConverterDialog.h"
#include "resources/DialogColours.h"

int ConverterApp::initInstance()
{
    ConverterDialog window;
    DialogColours::apply();
    const int result = window.exec();
    return result == QDialog::Accepted || result == QDialog::Rejected ? 0 : result;
}
