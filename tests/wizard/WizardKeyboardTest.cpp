// The wizard's dialogs without a mouse: every Tab stop shows that it has the focus, and every
// Alt + letter does what its text says.

#include "wizard/AccountSettingsDlg.h"
#include "wizard/KannelSettingsDlg.h"
#include "wizard/ProxySettingsDlg.h"
#include "wizard/RelvaneApp.h"
#include "wizard/VoucherDlg.h"

#include "tests/support/KeyboardWalk.h"
#include "tests/support/RecordingDialogRunner.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/wizard/WizardInstallation.h"

#include <gtest/gtest.h>

namespace {

// The account dialog with its proxy and voucher dialogs, and the Kannel dialog, opened over
// an installation with every report recorded.
struct Wizard
{
    WizardInstallation install;
    RecordingResponder responder;
    RecordingUrlOpener urls;
    RecordingDialogRunner dialogs;
    std::unique_ptr<CAccountSettingsDlg> account;
    std::unique_ptr<CKannelSettingsDlg> kannel;

    Wizard()
    {
        CRelvaneApp::prepare();
        account = std::make_unique<CAccountSettingsDlg>(CAccountSettingsDlg::Seams{&urls, &dialogs});
        account->prepareToOpen();
        account->show();
    }
};

enum class Which { Account, Proxy, Voucher, Kannel };

QWidget *shown(Wizard &wizard, Which which)
{
    switch (which) {
    case Which::Account:
        return wizard.account.get();
    case Which::Proxy:
        wizard.account->proxyDialog().prepareToOpen();
        wizard.account->proxyDialog().show();
        return &wizard.account->proxyDialog();
    case Which::Voucher:
        wizard.account->voucherDialog().show();
        return &wizard.account->voucherDialog();
    case Which::Kannel:
        wizard.kannel = std::make_unique<CKannelSettingsDlg>(&wizard.dialogs);
        wizard.kannel->prepareToOpen();
        wizard.kannel->show();
        return wizard.kannel.get();
    }
    return nullptr;
}

} // namespace

TEST(WizardKeyboardTest, EveryTabStopShowsTheFocus)
{
    for (Which which : {Which::Account, Which::Proxy, Which::Voucher, Which::Kannel}) {
        Wizard wizard;
        QWidget *window = shown(wizard, which);
        KeyboardWalk walk(window);
        EXPECT_GE(walk.tabOrder().size(), 2) << window->windowTitle().toStdString();
        const QStringList unseen = walk.withoutVisibleFocus();
        EXPECT_TRUE(unseen.isEmpty()) << window->windowTitle().toStdString() << ": "
                                      << unseen.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(WizardKeyboardTest, EveryMnemonicActs)
{
    for (Which which : {Which::Account, Which::Proxy, Which::Kannel}) {
        // The window handed out keeps the wizard it belongs to alive.
        const QStringList faults = KeyboardWalk::mnemonicFaults([which]() {
            auto wizard = std::make_shared<Wizard>();
            return std::shared_ptr<QWidget>(wizard, shown(*wizard, which));
        });
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}
