#pragma once

#include "gateway/KannelSettings.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"
#include "wizard/ProxySettingsDlg.h"

#include <QDialog>
#include <QString>

#include <memory>

class DialogRunner;

// "Kannel Gateway Plugin": the wizard's window for sending through the user's own Kannel.
// It shows the Kannel account stored in Config.xml (the address of Kannel's sendsms, the
// sendsms user, its password and the sender messages carry by default). Test asks Kannel
// whether it takes the user and password, sending nothing; OK stores the account and makes
// Kannel the gateway messages go through; "Use Clickatell..." ends the dialog with
// GatewaySwitch::kOtherGateway, storing nothing; Proxy Settings edits the proxy both
// gateways use. Every report goes through the wizard's message box and leaves the fields as
// typed.
class CKannelSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kUrlId = 1100;
    static constexpr int kUserId = 1101;
    static constexpr int kPasswordId = 1102;
    static constexpr int kFromId = 1103;
    static constexpr int kTestId = 1104;
    static constexpr int kProxyId = 1105;
    static constexpr int kClickatellId = 1106;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kFieldLength = 64;
    static constexpr int kUrlLength = 255;

    // The dialog runner for the proxy dialog; null for the desktop's own. Not owned; it
    // must outlive the dialog.
    explicit CKannelSettingsDlg(DialogRunner *dialogRunner = nullptr, QWidget *parent = nullptr);
    ~CKannelSettingsDlg() override;

    // Reads the stored account into the fields, reporting once when Config.xml exists but
    // cannot be read.
    void prepareToOpen();

    QWidget *control(int id) const { return m_template.widget(id); }
    CProxySettingsDlg &proxyDialog() { return m_proxyDlg; }

private:
    KannelSettings fields() const;
    void showFields(const KannelSettings &settings);
    bool fieldsComplete(const KannelSettings &settings);
    void onTest();
    void onOk();
    void onProxySettings();
    void report(const QString &heading, const QString &message, int picture);

    DialogRunner *m_dialogRunner;
    std::unique_ptr<DialogRunner> m_ownDialogRunner;
    QString m_configPath;
    CDialogTemplate m_template;
    CMsgBoxDlg m_msgBox;
    CProxySettingsDlg m_proxyDlg;
};
