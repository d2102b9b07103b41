/*
 * Lets the user choose between no proxy, a custom one and the system's, and stores the choice in
 * Config.xml. The choice lives in m_proxyOn, m_customMode and m_systemMode, and the values in
 * m_proxyName, m_port, m_proxyUser and m_proxyPassword; the controls only mirror them. Each click
 * therefore runs the same cycle: takeBoxes() saves what was typed, the flags change, the controls
 * are set to match, and showMembers() writes the values back. OK takes the boxes once more, checks
 * them and closes the window only when storing succeeded.
 */
#include "wizard/ProxySettingsDlg.h"

#include "resources/ButtonSkin.h"
#include "gateway/GatewayConfig.h"
#include "shared/InstallPath.h"
#include "wizard/DesktopProxySetting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include <limits>

namespace {

const QString kTitle = QStringLiteral("Proxy Configuration Wizard");
const QString kFailureHeading = QStringLiteral("Proxy Configuration Failure");
const QString kCustomGroupTitle = QStringLiteral("Custom Proxy Settings");
const QString kSystemGroupTitle = QStringLiteral("System Proxy Settings");

// No title is set here because prepareToOpen() sets it. The custom and system boxes are indented
// by 10 to show that they depend on the first box. The group starts with the custom title, which
// ShowProxyGroup() changes as needed. The buttons span 58 to 174 of the width 232, so 58 is left
// on both sides.
DialogLayout proxyLayout()
{
    using namespace ControlStyle;
    using Dlg = CProxySettingsDlg;
    DialogLayout layout;
    layout.width = 232;
    layout.height = 166;
    layout.controls = {
        ControlEntry{Dlg::kNoProxyId, ControlKind::CheckBox,
                     QStringLiteral("I Don't Use Proxy Server to connect to Internet"), 10, 8, 212, 10},
        ControlEntry{Dlg::kCustomId, ControlKind::CheckBox, QStringLiteral("Use my C&ustom Proxy settings"), 20, 22,
                     202, 10},
        ControlEntry{Dlg::kSystemId, ControlKind::CheckBox, QStringLiteral("Use my &System Proxy settings"), 20, 36,
                     202, 10},
        ControlEntry{Dlg::kGroupId, ControlKind::GroupBox, kCustomGroupTitle, 10, 52, 212, 86},
        ControlEntry{Dlg::kNameLabelId, ControlKind::StaticText, QStringLiteral("Proxy Name"), 20, 68, 56, 9},
        ControlEntry{Dlg::kNameId, ControlKind::Edit, {}, 80, 66, 132, 12},
        ControlEntry{Dlg::kPortLabelId, ControlKind::StaticText, QStringLiteral("Port"), 20, 84, 56, 9},
        ControlEntry{Dlg::kPortId, ControlKind::Edit, {}, 80, 82, 44, 12, Number},
        ControlEntry{Dlg::kUserLabelId, ControlKind::StaticText, QStringLiteral("User Name"), 20, 100, 56, 9},
        ControlEntry{Dlg::kUserId, ControlKind::Edit, {}, 80, 98, 132, 12},
        ControlEntry{Dlg::kPasswordLabelId, ControlKind::StaticText, QStringLiteral("Password"), 20, 116, 56, 9},
        ControlEntry{Dlg::kPasswordId, ControlKind::Edit, {}, 80, 114, 132, 12, Password},
        ControlEntry{Dlg::kOkId, ControlKind::PictureButton, QStringLiteral("&OK"), 58, 146, 54, 15, DefaultButton},
        ControlEntry{Dlg::kCancelId, ControlKind::PictureButton, QStringLiteral("&Cancel"), 120, 146, 54, 15},
    };
    return layout;
}

// The leading decimal number of text: white space, an optional sign, then the digits up to
// the first other character; 0 when there are none, saturated at the int range.
int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    // The value is held in 64 bits and tested after each digit, so it cannot overflow: it is at
    // most 2147483647 before the next multiplication by ten. " 8080x" gives 8080, "-12" gives -12,
    // "abc" gives 0 and "99999999999" gives 2147483647.
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CProxySettingsDlg::CProxySettingsDlg(const QString &configPath, QWidget *parent)
    : QDialog(parent)
    , m_configPath(configPath)
    , m_msgBox(this, MsgBoxLayout::Wizard)
{
    m_template.build(this, proxyLayout());
    ButtonSkin::apply(m_template, {kOkId, kCancelId});
    // clicked is used rather than toggled because setChecked() emits only toggled;
    // setChoiceBoxes() can thus set the boxes without calling these handlers again.
    connect(box(kNoProxyId), &QAbstractButton::clicked, this, &CProxySettingsDlg::onNoProxyClicked);
    connect(box(kCustomId), &QAbstractButton::clicked, this, &CProxySettingsDlg::onCustomClicked);
    connect(box(kSystemId), &QAbstractButton::clicked, this, &CProxySettingsDlg::onSystemClicked);
    connect(m_template.control<QAbstractButton>(kOkId), &QAbstractButton::clicked, this, &CProxySettingsDlg::onOk);
    connect(m_template.control<QAbstractButton>(kCancelId), &QAbstractButton::clicked, this, &QDialog::reject);
}

void CProxySettingsDlg::prepareToOpen()
{
    // Set before the loading, which replaces the port only when it finds a port text.
    m_port = kDefaultPort;
    setWindowTitle(QString::fromUtf16(kProductName) + QStringLiteral(" Configuration Wizard"));
    if (!m_loaded) {
        LoadProxySettings();
        m_loaded = true;
    }
    // Comes before showMembers() because it may call ReadIeProxy(), which changes the name and the
    // port that are to be shown.
    arrangeControls();
    showMembers();
}

// Splits the desktop's setting at the first colon: "proxy:8080" gives the host "proxy", the port
// text "8080" and m_port 8080. The two texts are kept for the comparison in LoadProxySettings(),
// while m_proxyName and m_port are overwritten for display. Without a setting it returns false and
// leaves all members as they were.
bool CProxySettingsDlg::ReadIeProxy()
{
    const std::optional<QString> setting = DesktopProxySetting::read();
    if (!setting)
        return false;
    // The limit counts UTF-8 bytes, not characters. A setting that reaches it is treated as an
    // empty text, yet still counts as present.
    const QString text = setting->toUtf8().size() >= kSystemSettingLimit ? QString() : *setting;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    m_systemHost = colon < 0 ? QString() : text.left(colon);
    m_systemPortText = colon < 0 ? text : text.mid(colon + 1);
    m_proxyName = m_systemHost;
    // An empty port text, as in "proxy:", keeps the port the dialog already has.
    if (!m_systemPortText.isEmpty())
        m_port = leadingNumber(m_systemPortText);
    return true;
}

// The name and the port can be edited only for a custom proxy, since the system supplies them
// otherwise; the user name and the password can be edited for both. With enable false the whole
// group is grey, and custom then decides only the title.
void CProxySettingsDlg::ShowProxyGroup(bool enable, bool custom)
{
    auto *group = m_template.control<QGroupBox>(kGroupId);
    group->setTitle(custom ? kCustomGroupTitle : kSystemGroupTitle);
    group->setEnabled(enable);
    for (int id : {kNameLabelId, kNameId, kPortLabelId, kPortId})
        m_template.widget(id)->setEnabled(custom && enable);
    for (int id : {kUserLabelId, kUserId, kPasswordLabelId, kPasswordId})
        m_template.widget(id)->setEnabled(enable);
}

void CProxySettingsDlg::LoadProxySettings()
{
    // Values the section does not hold keep what the dialog has.
    const ConfigProxy proxy =
        GatewayConfig(m_configPath).readProxy({false, QStringLiteral(""), QStringLiteral(""), m_proxyUser, m_proxyPassword});
    // A file that cannot be used gives nothing to read: the initial choice stays.
    if (proxy.state == ConfigProxy::State::Unusable || proxy.state == ConfigProxy::State::Unopenable)
        return;
    const QString &type = proxy.type;
    const QString &name = proxy.settings.host;
    const QString &portText = proxy.settings.port;
    m_proxyUser = proxy.settings.user;
    m_proxyPassword = proxy.settings.password;
    m_proxyName = name;
    if (!portText.isEmpty())
        m_port = leadingNumber(portText);
    if (type == QLatin1String("No")) {
        m_proxyOn = false;
        // Type "No" does not say which kind of proxy was set before, so it is inferred: stored
        // values that differ from the system's, or any login, mean custom. With the system at
        // "proxy:8080" and no login, a stored "proxy" and "8080" gives system, but "3128" gives
        // custom. Without a system setting the result is system. The section's own texts are
        // compared because ReadIeProxy() changes the members.
        const bool custom = ReadIeProxy() && (name != m_systemHost || portText != m_systemPortText ||
                                              !m_proxyUser.isEmpty() || !m_proxyPassword.isEmpty());
        m_customMode = custom;
        m_systemMode = !custom;
    } else if (type == QLatin1String("Custom")) {
        m_proxyOn = true;
        m_customMode = true;
        m_systemMode = false;
    } else if (type == QLatin1String("IE")) {
        m_proxyOn = true;
        m_customMode = false;
        m_systemMode = true;
    }
    // Only a section found missing is created, and this happens on opening, whether or not the
    // user later presses OK.
    if (proxy.state == ConfigProxy::State::Missing)
        GatewayConfig(m_configPath).storeDefaultProxy();
}

void CProxySettingsDlg::arrangeControls()
{
    if (!m_proxyOn) {
        // With the proxy off, the group still shows the values of the remembered kind, so the
        // system's are fetched unless that kind is custom.
        if (!m_customMode)
            ReadIeProxy();
        setChoiceBoxes(true, m_customMode, m_systemMode);
        enableSubChoiceBoxes(false);
        ShowProxyGroup(false, m_customMode);
    } else if (m_customMode) {
        setChoiceBoxes(false, true, false);
        enableSubChoiceBoxes(true);
        ShowProxyGroup(true, true);
    } else {
        ReadIeProxy();
        setChoiceBoxes(false, false, true);
        enableSubChoiceBoxes(true);
        ShowProxyGroup(true, false);
    }
}

void CProxySettingsDlg::takeBoxes()
{
    m_proxyName = m_template.control<QLineEdit>(kNameId)->text();
    m_port = leadingNumber(m_template.control<QLineEdit>(kPortId)->text());
    m_proxyUser = m_template.control<QLineEdit>(kUserId)->text();
    m_proxyPassword = m_template.control<QLineEdit>(kPasswordId)->text();
}

void CProxySettingsDlg::showMembers()
{
    m_template.control<QLineEdit>(kNameId)->setText(m_proxyName);
    m_template.control<QLineEdit>(kPortId)->setText(QString::number(m_port));
    m_template.control<QLineEdit>(kUserId)->setText(m_proxyUser);
    m_template.control<QLineEdit>(kPasswordId)->setText(m_proxyPassword);
}

// The boxes are check boxes, which do not exclude each other and have already flipped themselves
// when a click arrives. Setting all three here makes them agree with the flags again.
void CProxySettingsDlg::setChoiceBoxes(bool noProxy, bool custom, bool system)
{
    box(kNoProxyId)->setChecked(noProxy);
    box(kCustomId)->setChecked(custom);
    box(kSystemId)->setChecked(system);
}

void CProxySettingsDlg::enableSubChoiceBoxes(bool enable)
{
    box(kCustomId)->setEnabled(enable);
    box(kSystemId)->setEnabled(enable);
}

// Each switch first takes what was typed, so that nothing typed is lost by showing the
// members again afterwards.
void CProxySettingsDlg::onNoProxyClicked()
{
    takeBoxes();
    if (m_proxyOn) {
        m_proxyOn = false;
        setChoiceBoxes(true, m_customMode, m_systemMode);
        enableSubChoiceBoxes(false);
        ShowProxyGroup(false, m_customMode);
    } else {
        m_proxyOn = true;
        // Makes sure that one kind is chosen when the proxy is turned on, even if neither flag was
        // set.
        if (!m_customMode)
            m_systemMode = true;
        setChoiceBoxes(false, m_customMode, !m_customMode);
        ShowProxyGroup(true, m_customMode);
        enableSubChoiceBoxes(true);
    }
    showMembers();
}

void CProxySettingsDlg::onCustomClicked()
{
    takeBoxes();
    // A click on the checked box switches to the other kind, so one of the two is chosen
    // afterwards in either case.
    m_customMode = !m_customMode;
    m_systemMode = !m_customMode;
    setChoiceBoxes(false, m_customMode, m_systemMode);
    ShowProxyGroup(true, m_customMode);
    showMembers();
}

void CProxySettingsDlg::onSystemClicked()
{
    takeBoxes();
    if (m_systemMode) {
        m_customMode = true;
        m_systemMode = false;
    } else {
        // Has to follow takeBoxes(), which would otherwise put the old box texts back over the
        // system's name and port.
        ReadIeProxy();
        m_customMode = false;
        m_systemMode = true;
    }
    setChoiceBoxes(false, m_customMode, m_systemMode);
    ShowProxyGroup(true, m_customMode);
    showMembers();
}

void CProxySettingsDlg::onOk()
{
    takeBoxes();
    if (!checkValues())
        return;
    if (store())
        accept();
}

bool CProxySettingsDlg::checkValues()
{
    if (m_proxyOn && m_customMode) {
        // Port 0 also stands for a box that is empty or does not start with a number, as
        // leadingNumber() gives 0 for both.
        if (m_proxyName.isEmpty() || m_port == 0) {
            report(QStringLiteral("Please enter correct values for proxy address (name) and proxy port"),
                   MsgBoxPicture::Warning);
            return false;
        }
        // One empty field of the two is enough to ask. Any answer but the first button returns to
        // the window with the values still there.
        if ((m_proxyUser.isEmpty() || m_proxyPassword.isEmpty()) &&
            m_msgBox.Show(kTitle, QStringLiteral("Proxy Authentication Required"),
                          QStringLiteral("Your Proxy may require Username and Password to connect to Internet. Are "
                                         "you sure you do not want to enter them (Contact your network "
                                         "administrator/internet service provider for further details)?"),
                          MsgBoxButtons::YesNo, MsgBoxPicture::Question) != MsgBoxAnswer::First)
            return false;
    }
    // Applies to all three choices, because the port is stored even with the proxy off. A custom
    // port of 0 has been caught above, so for that choice this finds negative values and those
    // such as 70000.
    if (m_port < 1 || m_port > 65535) {
        report(QStringLiteral("Please enter a value for port between 1 - 65535"), MsgBoxPicture::Error);
        m_template.widget(kPortId)->setFocus();
        return false;
    }
    return true;
}

// One cycle that stores the choice; a section that had gone missing since the opening is
// created and then given the choice as well.
bool CProxySettingsDlg::store()
{
    // The port is written from the number, not from the typed text, so "0080" is stored as "80".
    const Result<void> stored = GatewayConfig(m_configPath)
                                    .storeProxy(storedType(), {m_proxyOn, m_proxyName, QString::number(m_port),
                                                               m_proxyUser, m_proxyPassword});
    if (!stored)
        report(QStringLiteral("Your proxy settings were not stored: %1").arg(stored.message()), MsgBoxPicture::Error);
    return stored.ok();
}

// "No" covers both kinds, so whether custom or system was chosen is not stored;
// LoadProxySettings() works it out again from the values.
QString CProxySettingsDlg::storedType() const
{
    if (!m_proxyOn)
        return QStringLiteral("No");
    return m_customMode ? QStringLiteral("Custom") : QStringLiteral("IE");
}

void CProxySettingsDlg::report(const QString &message, int picture)
{
    m_msgBox.Show(kTitle, kFailureHeading, message, MsgBoxButtons::Ok, picture);
}

QCheckBox *CProxySettingsDlg::box(int id) const
{
    return m_template.control<QCheckBox>(id);
}
