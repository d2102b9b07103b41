#pragma once

#include "messaging/RecipientFile.h"
#include "messaging/SendMsgData.h"
#include "shared/msgbox/MsgBoxDlg.h"
#include "widgets/DialogTemplate.h"

#include <QDialog>
#include <QString>

#include <optional>

class DialogRunner;
class QDateTimeEdit;
class ProcessLauncher;
class SendJobStarter;
struct SendSettings;

// The common part of the sending dialogs: the message record and the message box the send
// job reports through (both live as long as the dialog), the sender, carrier and recipient
// values kept between openings, the gateway account read from Config.xml on every opening,
// the SMS Carrier wizard, and Send's checks before the message is composed.
//
// Every show of the dialog is an opening. Send stores the sender's name in Config.xml,
// offers the wizard while no gateway account is configured, cleans and checks the
// recipients, lets the kind of dialog complete the record, refuses a message the gateway
// could not show (an operator logo for a network code the logo cannot carry, a picture text
// the message cannot hold), starts one send job with it and closes with Accepted. Below the
// buttons the dialog says what the message costs (SMS for each recipient, credits in all),
// as vantiro send --dry-run counts it. "Recipients from File..." reads a list of numbers
// (one a line, or CSV with a number and a name column), refusing it whole with its bad lines
// listed; while one is chosen Send goes to its recipients, each called on its own at the
// gateway's rate through the outbox, instead of the typed ones, and "Drop File" goes back
// to those. A file serves one Send. "Send later, at" keeps the message in the outbox until
// the time given (one still to come), for the typed recipients or the file's; it serves one
// Send too. Cancel, Escape and the close box store nothing from the boxes.
// Enter acts on the control that has the focus only (see EnterKeyRule).
class CSendMsgDlgBase : public QDialog
{
    Q_OBJECT
public:
    // Where jobs are started, the wizard is run and the recipient and picture text dialogs
    // are run. Not owned; they must outlive the dialog.
    struct Seams
    {
        SendJobStarter *jobs;
        ProcessLauncher *processes;
        DialogRunner *dialogs;
    };

    // Control ids both sending dialogs share.
    enum ControlId : int {
        SendButton = 1,
        CancelButton = 2,
        RecipientsEdit = 1069,
        CarrierEdit = 1071,
        SenderEdit = 1072,
        CarrierButton = 1081,
        // Below the Send and Cancel buttons: what the message costs, and the recipients
        // from a file.
        CostLine = 1300,
        FileButton = 1301,
        FileLine = 1302,
        DropFileButton = 1303,
        LaterBox = 1304,
        LaterTime = 1305, // the place of the time box
    };

    // The recipients read from a file, which Send goes to instead of the typed ones.
    struct RecipientList
    {
        QString path;
        QList<RecipientFile::Recipient> recipients;
        int duplicates = 0;
    };

    ~CSendMsgDlgBase() override;

    // The record the last Send filled.
    const CSendMsgData &record() const { return m_record; }
    // The box the dialog and its send jobs report through.
    CMsgBoxDlg &messageBox() { return m_msgBox; }

    QString recipients() const { return m_recipients; }
    QString sender() const { return m_sender; }
    QString carrier() const { return m_carrier; }
    bool isCarrierConfigured() const { return m_carrierConfigured; }
    const std::optional<RecipientList> &recipientList() const { return m_file; }
    // The control of the dialog's template with this id.
    QWidget *control(int id) const { return m_template.widget(id); }
    // The box of the time to send at, in the place of LaterTime.
    QDateTimeEdit *laterTimeEdit() const { return m_laterTime; }

protected:
    CSendMsgDlgBase(const Seams &seams, const DialogLayout &layout, QWidget *parent);

    // Called on every opening once Config.xml was read, to set the kind's texts; the
    // values are shown right after.
    virtual void prepareOpening() {}
    // Takes the contents of the boxes into the dialog's values.
    virtual void takeBoxes();
    // Shows the dialog's values in the boxes.
    virtual void showValues();
    // Completes the record for the kind once the recipients passed; false stops the Send
    // with the dialog left open.
    virtual bool completeRecord() = 0;
    // The kind and content of the message as far as the dialog knows them before Send (the
    // picture text and a logo's network may still be missing), for its cost.
    virtual CSendMsgData draft() const = 0;
    // Shows what the message the boxes hold costs.
    void showCost();
    // The recipients as the recipient dialog shows them: the cleaned typed ones, or the
    // file's count and name.
    QString recipientsShown() const;

    Seams seams() const { return m_seams; }
    const CDialogTemplate &dialogTemplate() const { return m_template; }
    CSendMsgData &mutableRecord() { return m_record; }

    void showEvent(QShowEvent *event) override;

private:
    void beginOpening();
    void applySettings(const SendSettings &settings, bool takeSender);
    void reportUnreadable(const SendSettings &settings);
    void runCarrierWizard();
    void send();
    void startJob();
    bool offerCarrier();
    bool checkRecipients();
    bool checkDisplayable();
    bool checkLaterTime();
    void createLaterTime();
    void chooseFile();
    void dropFile();
    void showFile();

    Seams m_seams;
    CDialogTemplate m_template;
    CMsgBoxDlg m_msgBox{this};
    CSendMsgData m_record;

    QString m_recipients;
    QString m_sender;
    QString m_carrier;
    QString m_configPath;
    bool m_carrierConfigured = false;
    std::optional<RecipientList> m_file;
    QDateTimeEdit *m_laterTime = nullptr;
};
