#pragma once

#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"

#include <QDialog>
#include <QString>

class QCheckBox;

// The proxy settings dialog: how the gateway is reached — no proxy, the user's own proxy, or the
// system's proxy setting — stored in the proxy section of Config.xml.
//
// The choice is (proxyOn, sub-choice custom or system): the no-proxy box switches a proxy
// off and on again with the sub-choice kept, the custom and system boxes switch between
// the two sub-choices. The stored settings are read at the first opening only; every
// opening shows port 8080 until the settings or the system's setting give another. OK
// checks the values and stores them; Cancel keeps what was typed for the next opening
// and stores nothing.
class CProxySettingsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kNameId = 1003;
    static constexpr int kPortId = 1004;
    static constexpr int kUserId = 1006;
    static constexpr int kPasswordId = 1007;
    static constexpr int kNoProxyId = 1008;
    static constexpr int kCustomId = 1009;
    static constexpr int kSystemId = 1010;
    static constexpr int kGroupId = 1011;
    static constexpr int kNameLabelId = 1012;
    static constexpr int kPortLabelId = 1013;
    static constexpr int kUserLabelId = 1014;
    static constexpr int kPasswordLabelId = 1015;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    static constexpr int kDefaultPort = 8080;
    // System settings this long (in bytes) or longer read as empty.
    static constexpr int kSystemSettingLimit = 32;

    // configPath: the Config.xml the settings are read from and stored in.
    explicit CProxySettingsDlg(const QString &configPath, QWidget *parent = nullptr);

    // What every opening does before the dialog is shown: port 8080, the caption, the
    // stored settings at the first opening, then the boxes arranged for the choice.
    void prepareToOpen();

    QWidget *control(int id) const { return m_template.widget(id); }

    bool proxyOn() const { return m_proxyOn; }
    bool customMode() const { return m_customMode; }
    bool systemMode() const { return m_systemMode; }

private:
    // Reads the system's proxy setting into the proxy name and, when it names one, the
    // port. False, changing nothing, when the system sets no proxy.
    bool ReadIeProxy();
    void ShowProxyGroup(bool enable, bool custom);
    void LoadProxySettings();
    void arrangeControls();
    void takeBoxes();
    void showMembers();
    void setChoiceBoxes(bool noProxy, bool custom, bool system);
    void enableSubChoiceBoxes(bool enable);
    void onNoProxyClicked();
    void onCustomClicked();
    void onSystemClicked();
    void onOk();
    bool checkValues();
    bool store();
    QString storedType() const;
    void report(const QString &message, int picture);
    QCheckBox *box(int id) const;

    QString m_configPath;
    CDialogTemplate m_template;
    CMsgBoxDlg m_msgBox;
    QString m_proxyName;
    int m_port = kDefaultPort;
    QString m_proxyUser;
    QString m_proxyPassword;
    bool m_proxyOn = false;
    bool m_customMode = false;
    bool m_systemMode = true;
    bool m_loaded = false;
    QString m_systemHost;
    QString m_systemPortText;
};
