#include "wizard/RelvaneApp.h"

#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"
#include "wizard/AccountSettingsDlg.h"
#include "wizard/TerminationRequest.h"

void CRelvaneApp::prepare()
{
    ProgramStyle::apply();
    DialogColours::apply();
}

int CRelvaneApp::initInstance()
{
    prepare();
    CAccountSettingsDlg dialog;
    const TerminationRequest termination;
    QObject::connect(&termination, &TerminationRequest::requested, &dialog, &QDialog::reject);
    dialog.prepareToOpen();
    dialog.exec();
    return 0;
}
