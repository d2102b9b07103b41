#pragma once

#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"
#include "wizard/ProxySettingsDlg.h"
#include "wizard/VoucherDlg.h"
#include "wizard/VoucherRedeemer.h"

#include <QDialog>
#include <QString>

#include <memory>

class DialogRunner;
class QAction;
class UrlOpener;

// The account settings window ("Clickatell Gateway Plugin"): the wizard's window for the
// Clickatell gateway. It shows the Clickatell account stored in Config.xml (user name,
// password, API ID; 25 characters each), stores it on OK (making Clickatell the gateway messages go through)
// and offers to check it against the gateway, asks for the balance, redeems vouchers,
// opens the page for buying credits, edits the proxy settings and removes the account
// again (Unload). "Use Kannel..." ends the dialog with GatewaySwitch::kOtherGateway,
// storing nothing. Every question and report goes through the wizard's message box; every
// gateway failure leaves the dialog open with the fields as typed. When a store fails,
// the user is told so and the dialog stays open.
class CAccountSettingsDlg : public QDialog, public VoucherRedeemer
{
    Q_OBJECT
public:
    static constexpr int kUserId = 1000;
    static constexpr int kPasswordId = 1001;
    static constexpr int kApiIdId = 1002;
    static constexpr int kUnloadId = 1003;
    static constexpr int kBalanceId = 1004;
    static constexpr int kVoucherId = 1005;
    static constexpr int kProxyId = 1006;
    static constexpr int kKannelId = 1007;
    static constexpr int kCreditsId = 3;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kFieldLength = 25;

    // Where the dialog opens web pages and runs its own dialogs; null pointers mean the
    // desktop's own. The seams are not owned and must outlive the dialog.
    struct Seams
    {
        UrlOpener *urlOpener;
        DialogRunner *dialogRunner;
    };

    explicit CAccountSettingsDlg(QWidget *parent = nullptr);
    explicit CAccountSettingsDlg(const Seams &seams, QWidget *parent = nullptr);
    ~CAccountSettingsDlg() override;

    // What opening the dialog does: reads the stored account into the fields, reporting
    // once when Config.xml exists but cannot be read (nothing is then ever written to it).
    void prepareToOpen();

    // Stores the three members as the "CKL" account in Config.xml. False when the file
    // cannot be read or written; nothing is then stored.
    bool SaveAccount();
    // Pays token with the account as last taken from the boxes (or read at opening) and
    // reports the outcome. True when redeemed.
    bool RedeemVoucher(const QString &token) override;

    QWidget *control(int id) const { return m_template.widget(id); }
    // "&About Clickatell Plugin...": in the dialog's context menu and on F1.
    QAction *aboutAction() const { return m_aboutAction; }
    CProxySettingsDlg &proxyDialog() { return m_proxyDlg; }
    CVoucherDlg &voucherDialog() { return m_voucherDlg; }

private:
    void takeFields();
    void showFields();
    bool fieldsComplete();
    bool removeAccount();
    void onOk();
    void onBalance();
    void onUnload();
    void onSpendVoucher();
    void onMoreCredits();
    void onProxySettings();
    void onKannel();
    bool chooseClickatell();
    void onAbout();
    bool CheckAccount(const QString &failureHeading, const QString &successHeading, const QString &successMessage);
    void showPlainNotice(const QString &reason);
    bool ask(const QString &heading, const QString &message);
    void report(const QString &heading, const QString &message, int picture);
    void reportNotStored();

    Seams m_seams;
    std::unique_ptr<UrlOpener> m_ownUrlOpener;
    std::unique_ptr<DialogRunner> m_ownDialogRunner;
    QString m_installDir;
    QString m_configPath;
    CDialogTemplate m_template;
    CMsgBoxDlg m_msgBox;
    CVoucherDlg m_voucherDlg;
    CProxySettingsDlg m_proxyDlg;
    QAction *m_aboutAction = nullptr;
    QString m_user;
    QString m_password;
    QString m_apiId;
    QString m_storeError;
};
