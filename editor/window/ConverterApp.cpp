#include "editor/window/ConverterApp.h"

#include "editor/window/ConverterDialog.h"
#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"

void ConverterApp::prepare()
{
    ProgramStyle::apply();
    DialogColours::apply();
}

int ConverterApp::initInstance()
{
    prepare();
    ConverterDialog window;
    const int result = window.exec();
    return result == QDialog::Accepted || result == QDialog::Rejected ? 0 : result;
}
