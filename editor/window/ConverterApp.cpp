#include "editor/window/ConverterApp.h"

#include "editor/window/ConverterDialog.h"
#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"

#include <QTimer>

void ConverterApp::prepare()
{
    ProgramStyle::apply();
    DialogColours::apply();
}

int ConverterApp::initInstance(const QString &logoFile)
{
    prepare();
    ConverterDialog window;
    // Once the window runs, so that a report about the file appears over it.
    if (!logoFile.isEmpty())
        QTimer::singleShot(0, &window, [&window, logoFile] { window.openLogoFile(logoFile); });
    const int result = window.exec();
    return result == QDialog::Accepted || result == QDialog::Rejected ? 0 : result;
}
