/*
 * Shows a stored account in three boxes and turns each button into a store, a gateway request, a
 * web page or a nested dialog. Text goes from the boxes into three member strings through
 * takeFields(), which runs only inside fieldsComplete(), and from those members to the
 * configuration file or the gateway. A store leaves its error text in m_storeError for
 * reportNotStored() to show. The constructor leaves the boxes empty, so prepareToOpen() has to run
 * before the dialog is shown if the stored account is to appear.
 */
#include "wizard/AccountSettingsDlg.h"

#include "resources/ButtonSkin.h"
#include "gateway/GatewayAccess.h"
#include "gateway/GatewayConfig.h"
#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "shared/ConfigNames.h"
#include "shared/InstallPath.h"
#include "shared/XmlConfigParser.h"
#include "widgets/DesktopUrlOpener.h"
#include "widgets/ModalDialogRunner.h"
#include "wizard/AboutPluginDlg.h"
#include "wizard/CreditsPage.h"
#include "wizard/WizardKeptTexts.h"
#include "wizard/GatewaySwitch.h"
#include "wizard/WaitCursor.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace {

const QString kTitle = QStringLiteral("Clickatell Configuration Wizard");
using ConfigNames::kPluginCode;
using WizardKeptTexts::kConnectFailure;
using WizardKeptTexts::kProxyFailure;
const QString kVoucherFailureHeading = QStringLiteral("Clickatell Voucher Validation Failure");

// Every control that the code looks up later gets its id from the dialog class here, while
// captions share -1. Removing an entry means removing its lookups in the constructor, takeFields()
// and showFields() too.
DialogLayout accountLayout()
{
    using namespace ControlStyle;
    using Dlg = CAccountSettingsDlg;
    DialogLayout layout;
    layout.title = QStringLiteral("Clickatell Gateway Plugin");
    layout.width = 236;
    layout.height = 146;
    layout.controls = {
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("User Name"), 10, 12, 66, 9},
        ControlEntry{Dlg::kUserId, ControlKind::Edit, {}, 80, 10, 146, 12},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Password"), 10, 28, 66, 9},
        ControlEntry{Dlg::kPasswordId, ControlKind::Edit, {}, 80, 26, 146, 12, Password},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Clickatell API ID"), 10, 44, 66, 9},
        ControlEntry{Dlg::kApiIdId, ControlKind::Edit, {}, 80, 42, 146, 12},
        ControlEntry{Dlg::kBalanceId, ControlKind::PictureButton, QStringLiteral("&Balance"), 10, 64, 70, 15},
        ControlEntry{Dlg::kVoucherId, ControlKind::PictureButton, QStringLiteral("&Spend Voucher"), 83, 64, 70, 15},
        ControlEntry{Dlg::kCreditsId, ControlKind::PictureButton, QStringLiteral("Get More C&redits"), 156, 64, 70,
                     15},
        ControlEntry{Dlg::kUnloadId, ControlKind::PictureButton, QStringLiteral("&Unload"), 10, 84, 70, 15},
        ControlEntry{Dlg::kProxyId, ControlKind::PictureButton, QStringLiteral("&Proxy Settings"), 83, 84, 70, 15},
        ControlEntry{Dlg::kKannelId, ControlKind::PictureButton, QStringLiteral("Use &Kannel..."), 156, 84, 70, 15},
        ControlEntry{Dlg::kOkId, ControlKind::PictureButton, QStringLiteral("OK"), 46, 106, 70, 15, DefaultButton},
        ControlEntry{Dlg::kCancelId, ControlKind::PictureButton, QStringLiteral("Cancel"), 120, 106, 70, 15},
        ControlEntry{-1, ControlKind::StaticText, QStringLiteral("Press un load to un-configure Clickatell Settings"),
                     10, 130, 216, 9, Centred},
    };
    return layout;
}

} // namespace

CAccountSettingsDlg::CAccountSettingsDlg(QWidget *parent)
    : CAccountSettingsDlg(Seams{nullptr, nullptr}, parent)
{
}

// Members are initialised in the order the header declares them, so m_installDir must stay ahead
// of m_configPath, and m_configPath ahead of m_proxyDlg, because each is built from the one
// before. m_voucherDlg is handed this object before the body has run, so its constructor must not
// rely on the controls built below.
CAccountSettingsDlg::CAccountSettingsDlg(const Seams &seams, QWidget *parent)
    : QDialog(parent)
    , m_seams(seams)
    , m_installDir(GetInstallPath())
    , m_configPath(InstallFile(m_installDir, ConfigNames::kFileName))
    , m_msgBox(this, MsgBoxLayout::Wizard)
    , m_voucherDlg(*this, this)
    , m_proxyDlg(m_configPath, this)
{
    // A seam left null is replaced by an object this dialog owns, and m_seams then points to it.
    // The handlers can therefore use both seams without testing for null.
    if (!m_seams.urlOpener) {
        m_ownUrlOpener = std::make_unique<DesktopUrlOpener>();
        m_seams.urlOpener = m_ownUrlOpener.get();
    }
    if (!m_seams.dialogRunner) {
        m_ownDialogRunner = std::make_unique<ModalDialogRunner>();
        m_seams.dialogRunner = m_ownDialogRunner.get();
    }
    m_template.build(this, accountLayout());
    // The limit applies to setText() as well as to typing: a stored value of 30 characters would
    // show as its first 25, and those are what takeFields() reads back.
    for (int id : {kUserId, kPasswordId, kApiIdId})
        m_template.control<QLineEdit>(id)->setMaxLength(kFieldLength);
    setWindowIcon(Artwork::icon(ArtworkIds::kIconWizard131));

    // The desktop gives the window no system menu to extend, so the About entry lives in
    // the dialog's context menu and on F1.
    m_aboutAction = new QAction(QStringLiteral("&About Clickatell Plugin..."), this);
    m_aboutAction->setShortcut(QKeySequence(Qt::Key_F1));
    // Both the shortcut and the ActionsContextMenu policy work on the actions added to the widget;
    // making the dialog the action's parent would not be enough.
    addAction(m_aboutAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_aboutAction, &QAction::triggered, this, &CAccountSettingsDlg::onAbout);

    ButtonSkin::apply(m_template, {kBalanceId, kVoucherId, kCreditsId, kUnloadId, kProxyId, kKannelId, kOkId, kCancelId});
    // Every button is wired by id to a member without arguments. reject comes from QDialog, and
    // its pointer converts to this handler type, so Cancel needs no handler of its own.
    const auto onClick = [this](int id, void (CAccountSettingsDlg::*handler)()) {
        connect(m_template.control<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
    };
    onClick(kOkId, &CAccountSettingsDlg::onOk);
    onClick(kCancelId, &CAccountSettingsDlg::reject);
    onClick(kBalanceId, &CAccountSettingsDlg::onBalance);
    onClick(kUnloadId, &CAccountSettingsDlg::onUnload);
    onClick(kVoucherId, &CAccountSettingsDlg::onSpendVoucher);
    onClick(kCreditsId, &CAccountSettingsDlg::onMoreCredits);
    onClick(kProxyId, &CAccountSettingsDlg::onProxySettings);
    onClick(kKannelId, &CAccountSettingsDlg::onKannel);
}

// The header only forward-declares UrlOpener and DialogRunner, and a unique_ptr needs the complete
// type to delete its object. The destructor is therefore defined here, where the includes supply
// both types.
CAccountSettingsDlg::~CAccountSettingsDlg() = default;

void CAccountSettingsDlg::prepareToOpen()
{
    XmlConfigParser parser(XmlConfigParser::Variant::Wizard);
    if (parser.Init()) {
        // If loading fails, GetAccount() is skipped and the members keep what they held, which is
        // empty text at the first opening.
        const bool loaded = parser.Load(m_configPath);
        if (loaded)
            parser.GetAccount(m_user, m_password, m_apiId);
        parser.Close();
        // A missing file is the normal case before anything has been stored, so it is passed over
        // silently; the report is for a file that exists but could not be loaded or read.
        if ((!loaded || parser.isUnreadable()) && QFileInfo::exists(m_configPath))
            report(QStringLiteral("Clickatell Configuration Error"),
                   QStringLiteral("The configuration file cannot be read, so no stored settings are shown and none "
                                  "will be stored: %1")
                       .arg(parser.errorString()),
                   MsgBoxPicture::Error);
    }
    showFields();
}

// The text is taken exactly as typed, without trimming, so a box holding a single space counts as
// filled in fieldsComplete().
void CAccountSettingsDlg::takeFields()
{
    m_user = m_template.control<QLineEdit>(kUserId)->text();
    m_password = m_template.control<QLineEdit>(kPasswordId)->text();
    m_apiId = m_template.control<QLineEdit>(kApiIdId)->text();
}

void CAccountSettingsDlg::showFields()
{
    m_template.control<QLineEdit>(kUserId)->setText(m_user);
    m_template.control<QLineEdit>(kPasswordId)->setText(m_password);
    m_template.control<QLineEdit>(kApiIdId)->setText(m_apiId);
}

// The check OK and Balance share: true when all three fields are filled. All three empty
// offers to remove the account instead.
bool CAccountSettingsDlg::fieldsComplete()
{
    takeFields();
    if (m_user.isEmpty() && m_password.isEmpty() && m_apiId.isEmpty()) {
        if (ask(QStringLiteral("Clickatell Configuration Settings"),
                QStringLiteral("All entries are empty, Do you want to remove Clickatell User Settings and "
                               "un-configure Clickatell Gateway from Vantiro?")))
            removeAccount();
        // The result is false even when the account has just been removed, since OK and Balance
        // must not go on with empty fields. By then removeAccount() has closed the dialog, or
        // reported why it could not store.
        return false;
    }
    // At least one field is filled at this point, so an empty one means an incomplete account: a
    // user name and password without an API ID end here with a warning.
    if (m_user.isEmpty() || m_password.isEmpty() || m_apiId.isEmpty()) {
        report(QStringLiteral("Clickatell Configuration Error"),
               QStringLiteral("Please enter valid values in all three fields"), MsgBoxPicture::Warning);
        return false;
    }
    return true;
}

// Empties the stored account (the elements stay, with empty text) and closes the dialog.
bool CAccountSettingsDlg::removeAccount()
{
    // SaveAccount() writes the members, so they have to be cleared before it. The boxes are
    // cleared before the store as well, and stay empty if it fails.
    m_user.clear();
    m_password.clear();
    m_apiId.clear();
    showFields();
    if (!SaveAccount()) {
        reportNotStored();
        return false;
    }
    accept();
    return true;
}

bool CAccountSettingsDlg::SaveAccount()
{
    const Result<void> stored = GatewayConfig(m_configPath).storeAccount(kPluginCode, {m_user, m_password, m_apiId});
    // The message is kept after every store, successful or not, so m_storeError describes only the
    // latest attempt.
    m_storeError = stored.message();
    return stored.ok();
}

// Makes Clickatell the gateway messages go through.
bool CAccountSettingsDlg::chooseClickatell()
{
    const Result<void> stored = GatewayConfig(m_configPath).storeGateway(kPluginCode);
    m_storeError = stored.message();
    return stored.ok();
}

void CAccountSettingsDlg::onOk()
{
    if (!fieldsComplete())
        return;
    // The order matters: the gateway is switched only after the account has been stored. If the
    // second step fails, the account stays stored, and m_storeError holds the text of the step
    // that failed.
    if (!SaveAccount() || !chooseClickatell()) {
        reportNotStored();
        return;
    }
    if (!ask(QStringLiteral("Confirm Clickatell User Settings"),
             QStringLiteral("Would you like to check your clickatell user settings now?"))) {
        accept();
        return;
    }
    // The settings are already stored here. A failed check undoes nothing and just keeps the
    // dialog open for corrections, while a passed one closes it like a declined check.
    if (CheckAccount(QStringLiteral("Clickatell User Settings Failure"),
                     QStringLiteral("Clickatell User Settings Confirmed"),
                     WizardKeptTexts::kAccountConfirmed))
        accept();
}

// Asks with the account as typed and stores nothing, so new details can be tried before OK. With
// all boxes empty, fieldsComplete() offers the removal here too.
void CAccountSettingsDlg::onBalance()
{
    if (!fieldsComplete())
        return;
    // CheckAccount() puts the balance in place of %1, so a balance of 12 reads "You have 12
    // Credits left".
    CheckAccount(QStringLiteral("Clickatell Balance Inquiry Failure"), QStringLiteral("Clickatell Balance Inquiry"),
                 QStringLiteral("You have %1 Credits left"));
}

void CAccountSettingsDlg::onUnload()
{
    if (ask(QStringLiteral("Clickatell Configurations Removal"),
            QStringLiteral("Are you sure you want to remove Clickatell User Settings and un-configure Clickatell "
                           "Gateway from Vantiro?")))
        removeAccount();
}

// The boxes are not read here: RedeemVoucher() uses the members, which last changed at opening,
// OK, Balance or a removal.
void CAccountSettingsDlg::onSpendVoucher()
{
    m_seams.dialogRunner->run(m_voucherDlg);
}

void CAccountSettingsDlg::onMoreCredits()
{
    m_seams.urlOpener->open(CreditsPage::address(m_installDir));
}

void CAccountSettingsDlg::onProxySettings()
{
    // The same dialog object serves every opening, so it is prepared again each time before it
    // runs.
    m_proxyDlg.prepareToOpen();
    m_seams.dialogRunner->run(m_proxyDlg);
}

void CAccountSettingsDlg::onKannel()
{
    // done() closes the dialog directly with its own result code, by which the caller can tell
    // this from OK and Cancel. It goes past fieldsComplete(), so half-filled boxes do not hold the
    // user back.
    done(GatewaySwitch::kOtherGateway);
}

void CAccountSettingsDlg::onAbout()
{
    // The box lives on the stack, so run() must not return before it has been closed.
    CAboutPluginDlg about(this);
    m_seams.dialogRunner->run(about);
}

// Connects, applies the proxy and asks for the balance, reporting the first failure under
// failureHeading, or successMessage (the balance for %1) under successHeading.
bool CAccountSettingsDlg::CheckAccount(const QString &failureHeading, const QString &successHeading,
                                       const QString &successMessage)
{
    CGatewayAccess gateway([this](const QString &reason) { showPlainNotice(reason); }, CGatewayAccess::Caller::Wizard,
                           WaitCursor::show);
    const CGatewayAccess::Check outcome = gateway.check({m_user, m_password, m_apiId});
    // Every failing stage returns from inside the switch, and only Checked goes on to the success
    // report. There is no default case, so a failing stage added to the enum needs a case here or
    // it would be reported as a success.
    switch (outcome.stage) {
    case CGatewayAccess::Check::Stage::NotConnected:
        report(failureHeading, kConnectFailure, MsgBoxPicture::Error);
        return false;
    case CGatewayAccess::Check::Stage::ProxyFailed:
        report(failureHeading, kProxyFailure + gateway.GetErrorText(), MsgBoxPicture::Error);
        return false;
    // These three stages share one introduction; the text from the gateway object tells them
    // apart.
    case CGatewayAccess::Check::Stage::Refused:
    case CGatewayAccess::Check::Stage::Unreachable:
    case CGatewayAccess::Check::Stage::NoBalance:
        report(failureHeading,
               WizardKeptTexts::kLoginFailure + gateway.GetErrorText(),
               MsgBoxPicture::Error);
        return false;
    case CGatewayAccess::Check::Stage::Checked:
        break;
    }
    report(successHeading, successMessage.arg(outcome.balance), MsgBoxPicture::Confirmation);
    return true;
}

// Takes the steps one at a time, where CheckAccount() leaves them to a single check() call. Each
// step starts only if the one before succeeded, so no payment is sent unless the connection and
// proxy are in place, and the first failure is the only one reported.
bool CAccountSettingsDlg::RedeemVoucher(const QString &token)
{
    CGatewayAccess gateway([this](const QString &reason) { showPlainNotice(reason); }, CGatewayAccess::Caller::Wizard,
                           WaitCursor::show);
    if (!gateway.Connect()) {
        report(kVoucherFailureHeading, kConnectFailure, MsgBoxPicture::Error);
        return false;
    }
    if (!gateway.ApplyProxy()) {
        report(kVoucherFailureHeading, kProxyFailure + gateway.GetErrorText(), MsgBoxPicture::Error);
        return false;
    }
    if (!gateway.PayVoucher(token, m_user, m_password, m_apiId)) {
        report(kVoucherFailureHeading,
               WizardKeptTexts::kVoucherFailure + gateway.GetErrorText(),
               MsgBoxPicture::Error);
        return false;
    }
    report(QStringLiteral("Clickatell Voucher Validation"), QStringLiteral("Your Clickatell Voucher is successfully redeemed"),
           MsgBoxPicture::Confirmation);
    return true;
}

// Shows a reason passed on by a gateway object in a plain Qt box instead of m_msgBox. It goes
// through the dialog runner, so a runner supplied from outside gets this box as well.
void CAccountSettingsDlg::showPlainNotice(const QString &reason)
{
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), reason, QMessageBox::Ok, this);
    m_seams.dialogRunner->run(box);
}

bool CAccountSettingsDlg::ask(const QString &heading, const QString &message)
{
    // Only the first button, Yes, counts as consent. Any other answer gives false, so a removal
    // never starts without a clear yes.
    return m_msgBox.Show(kTitle, heading, message, MsgBoxButtons::YesNo, MsgBoxPicture::Question) ==
           MsgBoxAnswer::First;
}

void CAccountSettingsDlg::report(const QString &heading, const QString &message, int picture)
{
    m_msgBox.Show(kTitle, heading, message, MsgBoxButtons::Ok, picture);
}

// Call this straight after the failed store, because the next one replaces m_storeError.
void CAccountSettingsDlg::reportNotStored()
{
    report(QStringLiteral("Clickatell Configuration Error"),
           QStringLiteral("Your Clickatell User Settings were not stored: %1").arg(m_storeError), MsgBoxPicture::Error);
}
