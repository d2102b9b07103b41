#include "wizard/RelvaneApp.h"

#include "resources/DialogColours.h"
#include "resources/ProgramStyle.h"
#include "gateway/GatewayConfig.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "wizard/AccountSettingsDlg.h"
#include "wizard/GatewaySwitch.h"
#include "wizard/KannelSettingsDlg.h"
#include "wizard/TerminationRequest.h"

void CRelvaneApp::prepare()
{
    ProgramStyle::apply();
    DialogColours::apply();
}

namespace {

// Runs one gateway's settings dialog until it closes; its result.
template <class Dialog>
int runDialog()
{
    Dialog dialog;
    const TerminationRequest termination;
    QObject::connect(&termination, &TerminationRequest::requested, &dialog, &QDialog::reject);
    dialog.prepareToOpen();
    return dialog.exec();
}

} // namespace

int CRelvaneApp::initInstance()
{
    prepare();
    const Result<QString> configured = GatewayConfig::ofInstallation(GetInstallPath()).readGateway();
    bool kannel = configured && configured.value() == ConfigNames::kKannelCode;
    // Each dialog may hand over to the other gateway's; the one that closes otherwise ends
    // the program.
    while ((kannel ? runDialog<CKannelSettingsDlg>() : runDialog<CAccountSettingsDlg>()) == GatewaySwitch::kOtherGateway)
        kannel = !kannel;
    return 0;
}
