/*
 * Takes a message from opening the dialog to starting its send job, leaving the kind of message to
 * virtual methods. An opening reads the configuration into the members and the members into the
 * boxes; Send goes the other way, from boxes to members to m_record, and each check may stop it
 * with the dialog still open. The optional m_file decides whether typed numbers or a file's are
 * used, for the check, the cost line and the way the job starts. After m_file changes, showFile
 * has to run to bring the controls and the cost in line.
 */
#include "messaging/dialogs/SendMsgDlgBase.h"

#include "resources/ButtonSkin.h"
#include "messaging/SendJobStarter.h"
#include "messaging/dialogs/EnterKeyRule.h"
#include "messaging/RecipientCheck.h"
#include "messaging/dialogs/SendConfigCycle.h"
#include "messaging/dialogs/SendDialogKeptTexts.h"
#include "gateway/PluginMessage.h"
#include "messaging/OutboxDelivery.h"
#include "widgets/DialogRunner.h"
#include "outbox/send/MessageCost.h"
#include "platform/process/ProcessLauncher.h"
#include "shared/InstallPath.h"
#include "shared/msgbox/MsgBoxCodes.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QString kFailureTitle = QStringLiteral("Vantiro Send Message Failure");

// The bad lines of a refused file the message box lists; the rest are counted.
constexpr int kListedBadLines = 10;

} // namespace

// The template is built first, since the skins, the connections and the time box all look controls
// up in it. showCost calls the pure virtual draft(), so nothing here may change the recipients'
// text once its signal is connected: the derived part does not exist yet.
CSendMsgDlgBase::CSendMsgDlgBase(const Seams &seams, const DialogLayout &layout, QWidget *parent)
    : QDialog(parent)
    , m_seams(seams)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    m_template.build(this, layout);
    ButtonSkin::apply(m_template, {SendButton, CancelButton, CarrierButton, FileButton, DropFileButton});
    connect(m_template.control<QPushButton>(SendButton), &QPushButton::clicked, this, &CSendMsgDlgBase::send);
    connect(m_template.control<QPushButton>(CancelButton), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_template.control<QPushButton>(CarrierButton), &QPushButton::clicked, this,
            &CSendMsgDlgBase::runCarrierWizard);
    connect(m_template.control<QLineEdit>(RecipientsEdit), &QLineEdit::textChanged, this, &CSendMsgDlgBase::showCost);
    m_template.control<QLabel>(FileLine)->setWordWrap(true);
    createLaterTime();
    connect(m_template.control<QPushButton>(FileButton), &QPushButton::clicked, this, &CSendMsgDlgBase::chooseFile);
    connect(m_template.control<QPushButton>(DropFileButton), &QPushButton::clicked, this, &CSendMsgDlgBase::dropFile);
    EnterKeyRule::install(this);
}

CSendMsgDlgBase::~CSendMsgDlgBase() = default;

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Treating one as an opening would overwrite what has been typed with the kept values.
void CSendMsgDlgBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        beginOpening();
}

// The path is fetched first because the wizard and Send use it later. The file's sender and
// carrier reach the members before showValues copies them into the boxes, and an unreadable file
// is reported last, when the dialog is already filled in.
void CSendMsgDlgBase::beginOpening()
{
    m_configPath = SendConfigCycle::configPath();
    const SendSettings settings = SendConfigCycle::read(m_configPath);
    applySettings(settings, true);
    prepareOpening();
    showValues();
    showFile();
    // Unless one is chosen already, the time offered is the next whole minute an hour on.
    if (!m_template.control<QCheckBox>(LaterBox)->isChecked()) {
        // The extra minute makes up for the seconds cut off below: at 10:15:30 the sum is 11:16:30
        // and 11:16 is offered, still over an hour away, where 3600 alone would give 11:15.
        const QDateTime hourOn = QDateTime::currentDateTime().addSecs(3600 + 60);
        m_laterTime->setDateTime(QDateTime(hourOn.date(), QTime(hourOn.time().hour(), hourOn.time().minute())));
    }
    m_template.widget(RecipientsEdit)->setFocus();
    reportUnreadable(settings);
}

// takeSender is false after the wizard ran, so the stored sender does not replace the one held in
// this opening. NotStarted leaves the members as they are, the account flag included.
void CSendMsgDlgBase::applySettings(const SendSettings &settings, bool takeSender)
{
    switch (settings.outcome) {
    case SendSettings::Outcome::NotStarted:
        return;
    case SendSettings::Outcome::Loaded:
        if (takeSender)
            m_sender = settings.sender;
        m_carrier = settings.carrier;
        m_carrierConfigured = settings.carrierConfigured;
        return;
    }
}

void CSendMsgDlgBase::reportUnreadable(const SendSettings &settings)
{
    if (!settings.unreadable)
        return;
    // Both texts go into one arg call, which fills the markers in a single pass, so a percent sign
    // and digit in the path are not taken for a marker.
    m_msgBox.Show(QStringLiteral("Vantiro Send Message Manager"), QStringLiteral("Configuration File Error"),
                  QStringLiteral("The configuration file %1 cannot be read (%2). Its settings are not used and "
                                 "the file is left unchanged.")
                      .arg(m_configPath, settings.error),
                  MsgBoxButtons::Ok, MsgBoxPicture::Error);
}

void CSendMsgDlgBase::takeBoxes()
{
    m_recipients = m_template.control<QLineEdit>(RecipientsEdit)->text();
    m_sender = m_template.control<QLineEdit>(SenderEdit)->text();
    m_carrier = m_template.control<QLineEdit>(CarrierEdit)->text();
}

void CSendMsgDlgBase::showValues()
{
    m_template.control<QLineEdit>(RecipientsEdit)->setText(m_recipients);
    m_template.control<QLineEdit>(SenderEdit)->setText(m_sender);
    m_template.control<QLineEdit>(CarrierEdit)->setText(m_carrier);
}

// Without an install folder, or when runAndWait returns false, the account stays as it was.
// Otherwise the configuration is read again and only the carrier box is rewritten, so text typed
// in the other boxes stays.
void CSendMsgDlgBase::runCarrierWizard()
{
    const QString installDir = GetInstallPath();
    if (installDir.isEmpty())
        return;
    if (!m_seams.processes->runAndWait(InstallFile(installDir, QStringLiteral("Plugins/CKL/clickatell")), {}))
        return;
    applySettings(SendConfigCycle::read(m_configPath), false);
    m_template.control<QLineEdit>(CarrierEdit)->setText(m_carrier);
}

void CSendMsgDlgBase::send()
{
    takeBoxes();
    // Stored before the checks, so the sender is kept even when one of them stops the Send.
    SendConfigCycle::storeSender(m_configPath, m_sender);
    // The checks run left to right and end at the first failure. completeRecord comes last, so it
    // can count on recipients already cleaned; a file skips checkRecipients because one with bad
    // lines was refused when it was read.
    if (!offerCarrier() || (!m_file && !checkRecipients()) || !checkLaterTime() || !completeRecord())
        return;
    // With a file the record carries no recipients; startJob hands them over in the delivery
    // instead.
    m_record.recipients = m_file ? QString() : m_recipients;
    m_record.sender = m_sender;
    if (!checkDisplayable())
        return;
    startJob();
    accept();
}

// Starts the job: at once to the typed recipients, or through the outbox for a file's
// recipients or a later time, each of which serves this one Send.
void CSendMsgDlgBase::startJob()
{
    auto *later = m_template.control<QCheckBox>(LaterBox);
    if (!m_file && !later->isChecked()) {
        m_seams.jobs->start(m_record, m_msgBox);
        return;
    }
    // The time in the delivery stays invalid unless one was chosen, and OutboxSendJob reads an
    // invalid time as send now.
    OutboxDelivery delivery;
    if (m_file)
        delivery.recipients = m_file->recipients;
    else
        for (const QString &number : m_recipients.split(QLatin1Char(','), Qt::SkipEmptyParts))
            delivery.recipients.append({number, QString()});
    if (later->isChecked())
        delivery.at = m_laterTime->dateTime().toUTC();
    m_seams.jobs->startThroughOutbox(m_record, delivery, m_msgBox);
    // Both choices are cleared only after the delivery was filled from them. Unticking the box
    // also disables the time and lets the next opening offer a fresh one.
    later->setChecked(false);
    dropFile();
}

// True when a gateway account is configured; otherwise offers the wizard and returns false.
bool CSendMsgDlgBase::offerCarrier()
{
    if (m_carrierConfigured)
        return true;
    const int answer = m_msgBox.Show(kFailureTitle, QStringLiteral("SMS Carrier Not Found..."),
                                     QStringLiteral("Can not send message as Clickatell SMS Gateway is not "
                                                    "configured, Would you like to configure it now?"),
                                     MsgBoxButtons::YesNo, MsgBoxPicture::Warning);
    if (answer == MsgBoxAnswer::First)
        runCarrierWizard();
    // False even when the wizard has just set up an account, so Send has to be pressed again.
    return false;
}

// Cleans the stored recipients, passing or not; reports when they fail.
bool CSendMsgDlgBase::checkRecipients()
{
    QString cleaned;
    const bool valid = RecipientCheck::clean(m_recipients, cleaned);
    // The cleaned text replaces the member but not the box, which goes on showing what was typed
    // until the next showValues.
    m_recipients = cleaned;
    if (valid)
        return true;
    m_msgBox.Show(kFailureTitle, QStringLiteral("Invalid Recipients Specified"),
                  SendDialogKeptTexts::kInvalidRecipients, MsgBoxButtons::Ok, MsgBoxPicture::Error);
    return false;
}

// Reads the box rather than m_recipients, which is refreshed only by takeBoxes and would lag
// behind the typing. A refusal outranks the rest, then comes a file's count, then the typed one:
// two valid numbers give summary(2). While the typed text is not valid, only the parts for each
// recipient are shown.
void CSendMsgDlgBase::showCost()
{
    QString typed;
    const bool valid = RecipientCheck::clean(m_template.control<QLineEdit>(RecipientsEdit)->text(), typed);
    const MessageCost cost = MessageCost::ofDraft(PluginMessage::fromRecord(draft()));
    QString line;
    if (!cost.refusal.isEmpty())
        line = QStringLiteral("Cannot be sent: ") + cost.refusal;
    else if (m_file)
        line = cost.summary(int(m_file->recipients.size()));
    else if (valid)
        line = cost.summary(int(typed.split(QLatin1Char(','), Qt::SkipEmptyParts).size()));
    else
        line = QStringLiteral("%1 SMS for each recipient").arg(cost.parts);
    m_template.control<QLabel>(CostLine)->setText(line);
}

// The complete record refused before anything goes out when the gateway could not show it.
bool CSendMsgDlgBase::checkDisplayable()
{
    const MessageCost cost = MessageCost::of(PluginMessage::fromRecord(m_record));
    if (cost.refusal.isEmpty())
        return true;
    m_msgBox.Show(kFailureTitle, QStringLiteral("Message Cannot Be Shown"),
                  QStringLiteral("The message cannot be sent, as the handset could not show it: %1.").arg(cost.refusal),
                  MsgBoxButtons::Ok, MsgBoxPicture::Error);
    return false;
}

QString CSendMsgDlgBase::recipientsShown() const
{
    if (!m_file)
        return m_recipients;
    return QStringLiteral("%1 recipients from %2").arg(m_file->recipients.size()).arg(QFileInfo(m_file->path).fileName());
}

// Reads the chosen file whole: its recipients replace the typed ones, or nothing changes
// and its bad lines are listed.
void CSendMsgDlgBase::chooseFile()
{
    QFileDialog dialog(this, QStringLiteral("Recipients from File"), QDir::currentPath(),
                       QStringLiteral("Recipient lists (*.txt *.csv);;All files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (m_seams.dialogs->run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    RecipientFile file;
    QStringList errors;
    if (!file.read(path, &errors)) {
        // With 13 bad lines the first 10 are shown, followed by "... and 3 more".
        QString listed = errors.mid(0, kListedBadLines).join(QLatin1Char('\n'));
        if (errors.size() > kListedBadLines)
            listed += QStringLiteral("\n... and %1 more").arg(errors.size() - kListedBadLines);
        m_msgBox.Show(kFailureTitle, QStringLiteral("Invalid Recipients File"),
                      QStringLiteral("The file is not used, so nothing is sent to it:\n") + listed, MsgBoxButtons::Ok,
                      MsgBoxPicture::Error);
        return;
    }
    m_file = RecipientList{path, file.recipients(), file.duplicates()};
    showFile();
}

void CSendMsgDlgBase::dropFile()
{
    m_file.reset();
    showFile();
}

// The typed numbers stay in the box while it is disabled and count again once the file is dropped.
// The cost comes last, as it depends on whether there is a file.
void CSendMsgDlgBase::showFile()
{
    QString line = QStringLiteral("None: the typed numbers");
    if (m_file) {
        line = QStringLiteral("%1: %2 recipients").arg(QFileInfo(m_file->path).fileName()).arg(m_file->recipients.size());
        if (m_file->duplicates > 0)
            line += QStringLiteral(", %1 repeated dropped").arg(m_file->duplicates);
    }
    auto *label = m_template.control<QLabel>(FileLine);
    label->setText(line);
    label->setToolTip(m_file ? QDir::toNativeSeparators(m_file->path) : QString());
    m_template.widget(RecipientsEdit)->setEnabled(!m_file);
    m_template.widget(DropFileButton)->setEnabled(m_file.has_value());
    showCost();
}

// The template supplies only a placeholder, whose position the real time box takes over, so the
// template has to be built first. The time box starts disabled and then follows LaterBox through
// toggled.
void CSendMsgDlgBase::createLaterTime()
{
    m_laterTime = new QDateTimeEdit(this);
    m_laterTime->setObjectName(CDialogTemplate::objectName(LaterTime));
    m_laterTime->setGeometry(m_template.widget(LaterTime)->geometry());
    m_laterTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    m_laterTime->setEnabled(false);
    auto *later = m_template.control<QCheckBox>(LaterBox);
    QWidget::setTabOrder(later, m_laterTime);
    connect(later, &QCheckBox::toggled, m_laterTime, &QWidget::setEnabled);
}

// A time to send at that has passed is refused; the dialog stays open.
bool CSendMsgDlgBase::checkLaterTime()
{
    // The chosen time must lie strictly after now: with 14:30 chosen, a Send at 14:30:00 is
    // refused. The test belongs to Send because time passes while the dialog is open.
    if (!m_template.control<QCheckBox>(LaterBox)->isChecked() || m_laterTime->dateTime() > QDateTime::currentDateTime())
        return true;
    m_msgBox.Show(kFailureTitle, QStringLiteral("Time Already Passed"),
                  QStringLiteral("The time to send the message at, %1, has passed. Choose a time still to come.")
                      .arg(m_laterTime->dateTime().toString(m_laterTime->displayFormat())),
                  MsgBoxButtons::Ok, MsgBoxPicture::Error);
    return false;
}
