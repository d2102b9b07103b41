/*
 * Builds the Kannel window from a layout table and moves the account between its fields,
 * Config.xml and the sendsms check. The line edits are the only place where the account stays
 * while the window is open: fields() makes a fresh KannelSettings for each button press, and the
 * handler wipes that copy's password on every path. prepareToOpen() is to be called before the
 * dialog is run, as the constructor leaves the fields empty. Failures are reported and leave the
 * window open; only OK, Cancel and the switch to the other gateway end it.
 */
#include "wizard/KannelSettingsDlg.h"

#include "gateway/GatewayConfig.h"
#include "gateway/KannelCheck.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/ButtonSkin.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "widgets/ModalDialogRunner.h"
#include "wizard/GatewaySwitch.h"
#include "wizard/WaitCursor.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>

namespace {

const QString kTitle = QStringLiteral("Kannel Configuration Wizard");
const QString kError = QStringLiteral("Kannel Configuration Error");

// The four numbers of an entry are left, top, width and height. The rows share one right edge: 80
// + 146 = 226 for the fields and 156 + 70 = 226 for the third button, 10 short of the width 236.
// OK and Cancel span 46 to 190, which leaves 46 on both sides. Texts that the code never looks up
// have the id -1.
DialogLayout kannelLayout()
{
    using namespace ControlStyle;
    using Dlg = CKannelSettingsDlg;
    DialogLayout layout;
    layout.title = QStringLiteral("Kannel Gateway Plugin");
    layout.width = 236;
    layout.height = 146;
    layout.controls = {
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Kannel sendsms"), 10, 12, 66, 9},
        ControlEntry{Dlg::kUrlId, ControlKind::Edit, {}, 80, 10, 146, 12},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("User Name"), 10, 28, 66, 9},
        ControlEntry{Dlg::kUserId, ControlKind::Edit, {}, 80, 26, 146, 12},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Password"), 10, 44, 66, 9},
        ControlEntry{Dlg::kPasswordId, ControlKind::Edit, {}, 80, 42, 146, 12, Password},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Sender"), 10, 60, 66, 9},
        ControlEntry{Dlg::kFromId, ControlKind::Edit, {}, 80, 58, 146, 12},
        ControlEntry{Dlg::kTestId, ControlKind::PictureButton, QStringLiteral("&Test"), 10, 80, 70, 15},
        ControlEntry{Dlg::kProxyId, ControlKind::PictureButton, QStringLiteral("&Proxy Settings"), 83, 80, 70, 15},
        ControlEntry{Dlg::kClickatellId, ControlKind::PictureButton, QStringLiteral("Use &Clickatell..."), 156, 80, 70,
                     15},
        ControlEntry{Dlg::kOkId, ControlKind::PictureButton, QStringLiteral("OK"), 46, 104, 70, 15, DefaultButton},
        ControlEntry{Dlg::kCancelId, ControlKind::PictureButton, QStringLiteral("Cancel"), 120, 104, 70, 15},
        ControlEntry{-1, ControlKind::StaticText,
                     QStringLiteral("Messages go through your own Kannel's sendsms"), 10, 128, 216, 9,
                     Centred},
    };
    return layout;
}

// The check's outcome as the wizard reports it: the heading, the message and the picture.
struct CheckReport
{
    QString heading;
    QString message;
    int picture;
};

// The switch has no default: the two address stages, and a stage added later without a case of its
// own, end in the address message at the bottom.
CheckReport reportOf(const KannelSettings &settings, const KannelCheck::Outcome &outcome)
{
    const QString failure = QStringLiteral("Kannel Settings Failure");
    using Stage = KannelCheck::Outcome::Stage;
    switch (outcome.stage) {
    case Stage::Accepted:
        // The two-argument arg() fills both places in one pass. With chained arg() calls, a "%2"
        // inside the address, as in "%2F", would be taken for the place of the user name.
        return {QStringLiteral("Kannel Settings Confirmed"),
                QStringLiteral("Kannel at %1 accepts the user %2. No message was sent.").arg(settings.url, settings.user),
                MsgBoxPicture::Confirmation};
    case Stage::Refused:
        return {failure, QStringLiteral("Please check the user name and the password: ") + outcome.reason,
                MsgBoxPicture::Error};
    case Stage::Unreachable:
        return {failure,
                QStringLiteral("Kannel could not be reached; please check the address, that bearerbox and smsbox "
                               "run, and your proxy settings: ")
                    + outcome.reason,
                MsgBoxPicture::Error};
    case Stage::AddressRefused:
    case Stage::NotSendsms:
        break;
    }
    return {failure, QStringLiteral("Please check the address: ") + outcome.reason, MsgBoxPicture::Error};
}

} // namespace

CKannelSettingsDlg::CKannelSettingsDlg(DialogRunner *dialogRunner, QWidget *parent)
    : QDialog(parent)
    , m_dialogRunner(dialogRunner)
    , m_configPath(InstallFile(GetInstallPath(), ConfigNames::kFileName))
    , m_msgBox(this, MsgBoxLayout::Wizard)
    , m_proxyDlg(m_configPath, this)
{
    // m_dialogRunner is the pointer used everywhere; m_ownDialogRunner is set only when the caller
    // gave none, and then keeps the runner alive as long as the dialog.
    if (!m_dialogRunner) {
        m_ownDialogRunner = std::make_unique<ModalDialogRunner>();
        m_dialogRunner = m_ownDialogRunner.get();
    }
    // The controls exist only after build(), so the length limits, the button skin and the
    // connections have to follow it.
    m_template.build(this, kannelLayout());
    m_template.control<QLineEdit>(kUrlId)->setMaxLength(kUrlLength);
    for (int id : {kUserId, kPasswordId, kFromId})
        m_template.control<QLineEdit>(id)->setMaxLength(kFieldLength);
    setWindowIcon(Artwork::icon(ArtworkIds::kIconWizard131));
    ButtonSkin::apply(m_template, {kTestId, kProxyId, kClickatellId, kOkId, kCancelId});
    const auto onClick = [this](int id, auto handler) {
        connect(m_template.control<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
    };
    onClick(kTestId, &CKannelSettingsDlg::onTest);
    onClick(kOkId, &CKannelSettingsDlg::onOk);
    onClick(kCancelId, &CKannelSettingsDlg::reject);
    onClick(kProxyId, &CKannelSettingsDlg::onProxySettings);
    // Ends with the value 2, which differs from QDialog's Rejected (0) and Accepted (1), so the
    // caller can tell the switch from Cancel and OK.
    onClick(kClickatellId, [this] { done(GatewaySwitch::kOtherGateway); });
}

// Defined here because the header only forward-declares DialogRunner, and unique_ptr needs the
// complete type to delete it.
CKannelSettingsDlg::~CKannelSettingsDlg() = default;

void CKannelSettingsDlg::prepareToOpen()
{
    Result<KannelSettings> stored = GatewayConfig(m_configPath).readKannel();
    if (!stored) {
        // A missing file is no error, as on a first configuration: the fields just stay empty.
        // Only a file that exists and still cannot be read is reported.
        if (QFileInfo::exists(m_configPath))
            report(kError,
                   QStringLiteral("The configuration file cannot be read, so no stored settings are shown and none "
                                  "will be stored: %1")
                       .arg(stored.message()),
                   MsgBoxPicture::Error);
        showFields(KannelSettings());
        return;
    }
    showFields(stored.value());
    stored.value().wipePassword();
}

KannelSettings CKannelSettingsDlg::fields() const
{
    KannelSettings settings;
    // Only the address is trimmed. Blanks around the user name, the password or the sender are
    // kept, since they may belong to the value.
    settings.url = m_template.control<QLineEdit>(kUrlId)->text().trimmed();
    settings.user = m_template.control<QLineEdit>(kUserId)->text();
    settings.password = m_template.control<QLineEdit>(kPasswordId)->text();
    settings.from = m_template.control<QLineEdit>(kFromId)->text();
    return settings;
}

void CKannelSettingsDlg::showFields(const KannelSettings &settings)
{
    QLineEdit *url = m_template.control<QLineEdit>(kUrlId);
    url->setText(settings.url);
    url->setCursorPosition(0); // a long address shows from its start
    m_template.control<QLineEdit>(kUserId)->setText(settings.user);
    m_template.control<QLineEdit>(kPasswordId)->setText(settings.password);
    m_template.control<QLineEdit>(kFromId)->setText(settings.from);
}

// True when the address, the user name and the password are filled; otherwise says so.
bool CKannelSettingsDlg::fieldsComplete(const KannelSettings &settings)
{
    if (settings.complete())
        return true;
    report(kError, QStringLiteral("Please enter the Kannel address, the user name and the password"),
           MsgBoxPicture::Warning);
    return false;
}

void CKannelSettingsDlg::onTest()
{
    KannelSettings settings = fields();
    if (fieldsComplete(settings)) {
        WaitCursor::show(true);
        // The check uses the account as typed, stored or not, but the proxy as stored. The proxy
        // is read again for each test, so a change just made in the proxy dialog already counts.
        const KannelCheck::Outcome outcome = KannelCheck::run(settings, GatewayConfig(m_configPath).readProxy().settings);
        // The wait cursor goes before the report opens, or the message box would have to be
        // answered under it.
        WaitCursor::show(false);
        const CheckReport shown = reportOf(settings, outcome);
        report(shown.heading, shown.message, shown.picture);
    }
    settings.wipePassword();
}

void CKannelSettingsDlg::onOk()
{
    KannelSettings settings = fields();
    if (!fieldsComplete(settings)) {
        settings.wipePassword();
        return;
    }
    const GatewayConfig config(m_configPath);
    Result<void> stored = config.storeKannel(settings);
    settings.wipePassword();
    // The gateway is switched only once the account is stored, so a failed storeKannel() does not
    // make Kannel the gateway. stored then carries the result of whichever step came last, and one
    // test below covers both.
    if (stored)
        stored = config.storeGateway(ConfigNames::kKannelCode);
    if (!stored) {
        report(kError, QStringLiteral("Your Kannel settings were not stored: %1").arg(stored.message()),
               MsgBoxPicture::Error);
        // The window stays open with the fields as typed, so the user can try again or cancel.
        return;
    }
    accept();
}

void CKannelSettingsDlg::onProxySettings()
{
    // Must precede run(), since it fills the proxy window's controls. The outcome of run() is not
    // needed: the proxy dialog stores its own values on OK, and onTest() reads them from
    // Config.xml.
    m_proxyDlg.prepareToOpen();
    m_dialogRunner->run(m_proxyDlg);
}

void CKannelSettingsDlg::report(const QString &heading, const QString &message, int picture)
{
    m_msgBox.Show(kTitle, heading, message, MsgBoxButtons::Ok, picture);
}
