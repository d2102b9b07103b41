/*
 * Drives the image sending dialog through its own controls and checks what leaves it: recorded
 * jobs, wizard starts, child dialogs, message boxes and the sender stored in Config.xml. A test
 * picks a configuration fixture, prepares the answers, opens the dialog with an image, types into
 * the boxes and clicks. Send checks the recipients and the gateway account, then asks for the
 * network of a logo or the text of a picture, and starts one job. Answers have to be in place
 * before the click, because the child dialogs and message boxes are answered while it is still
 * running.
 */
#include "messaging/dialogs/SendImageDlg.h"

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "messaging/dialogs/AskLogoReqDlg.h"
#include "messaging/dialogs/PictureTextDlg.h"
#include "messaging/dialogs/SendConfigCycle.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "tests/messaging/dialogs/SendDialogHarness.h"

#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Id = CSendMsgDlgBase::ControlId;
using H = SendDialogHarness;

// One cell is on, so the payload differs from that of a blank grid. Each call for a kind gives the
// same string, which lets the tests build the expected payload by calling it again.
QString image(ImageKind kind)
{
    PixelGrid grid(kind);
    grid.set(0, 0, PixelGrid::On);
    return BitString::fromGrid(grid);
}

// Only for ids of line edits: the result of the cast is used unchecked.
QString boxText(const CSendImageDlg &dialog, int id)
{
    return qobject_cast<QLineEdit *>(dialog.control(id))->text();
}

// A shown dialog of the given kind with the recipients and the sender typed.
struct Opened {
    // The image is set before the dialog is shown, so the first opening already has the right
    // kind. The harness is only referred to and has to outlive this object.
    explicit Opened(SendDialogHarness &harness, ImageKind kind = ImageKind::Picture)
        : dialog(harness.seams())
    {
        dialog.setImage(image(kind), kind);
        dialog.show();
    }
    // The default sender, Bob, differs from the Alice of configured.xml, so finding Bob stored
    // proves that Send wrote it.
    void type(const QString &recipients, const QString &sender = QStringLiteral("Bob"))
    {
        H::retype(dialog.control(Id::RecipientsEdit), recipients);
        H::retype(dialog.control(Id::SenderEdit), sender);
    }
    CSendImageDlg dialog;
};

// Answers the picture text dialog: the text typed, then OK, or Cancel.
void answerPictureText(SendDialogHarness &harness, const QString &text, bool ok)
{
    harness.dialogs.setResultFromDialog(true);
    // text and ok are copied, as the inspector runs only at a later Send.
    harness.dialogs.setInspector([text, ok](QDialog &dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog was opened, so a wrong
        // dialog cannot pass as answered.
        auto &textDialog = dynamic_cast<CPictureTextDlg &>(dialog);
        H::retype(textDialog.control(CPictureTextDlg::TextEdit), text);
        // The text has been typed by now in both cases, so Cancel has something to throw away.
        H::click(textDialog.control(ok ? CPictureTextDlg::OkButton : CPictureTextDlg::CancelButton));
    });
}

// Answers the recipient dialog: the country and operator chosen by name, then Send, or
// Cancel. Keeps the recipient line it showed.
void answerRecipientInfo(SendDialogHarness &harness, const QString &country, const QString &network, bool send,
                         QString *shownRecipients = nullptr)
{
    harness.dialogs.setResultFromDialog(true);
    // The names are copied, but of shownRecipients only the pointer is: the caller's string has to
    // live until Send has been clicked.
    harness.dialogs.setInspector([=](QDialog &dialog) {
        auto &recipientDialog = dynamic_cast<AskLogoReqDlg &>(dialog);
        recipientDialog.show();
        if (shownRecipients)
            *shownRecipients = qobject_cast<QLabel *>(recipientDialog.control(AskLogoReqDlg::RecipientsLabel))->text();
        auto *countries = qobject_cast<QComboBox *>(recipientDialog.control(AskLogoReqDlg::CountryList));
        // The country is set before the operator is looked up. findText gives -1 for a name that
        // is not in the list, and that index leaves nothing chosen, so a misspelt name shows up as
        // wrong codes and not as an error here.
        countries->setCurrentIndex(countries->findText(country));
        auto *operators = qobject_cast<QComboBox *>(recipientDialog.control(AskLogoReqDlg::OperatorList));
        operators->setCurrentIndex(operators->findText(network));
        H::click(recipientDialog.control(send ? AskLogoReqDlg::SendButton : AskLogoReqDlg::CancelButton));
    });
}

} // namespace

TEST(SendImageDlgTest, LogoSendTakesTheCodesOfTheChosenCountryAndOperator)
{
    SendDialogHarness harness;
    QString shown;
    answerRecipientInfo(harness, QStringLiteral("United Kingdom"), QStringLiteral("Vodafone"), true, &shown);
    Opened opened(harness, ImageKind::Logo);
    opened.type(QStringLiteral("447700900001 ,447700900002,"));

    H::click(opened.dialog.control(Id::SendButton));

    // The recipient dialog already gets the cleaned list: the space before the first comma and the
    // comma at the end are gone.
    EXPECT_EQ(shown, QStringLiteral("447700900001,447700900002"));
    // One title only: a logo asks for its network and not for a picture text.
    EXPECT_EQ(harness.dialogs.titles(), QList<QString>{QStringLiteral("Specify Recipient Information - Vantiro")});
    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    const CSendMsgData &data = harness.jobs.jobs().first().data;
    EXPECT_EQ(data.kind, CSendMsgData::Kind::OperatorLogo);
    EXPECT_EQ(data.countryCode, QStringLiteral("GB"));
    // The mobile country code and the network's own code, joined by a space: 234 and 15.
    EXPECT_EQ(data.networkCode, QStringLiteral("234 15"));
    EXPECT_EQ(data.payload, image(ImageKind::Logo));
    EXPECT_EQ(data.recipients, QStringLiteral("447700900001,447700900002"));
    EXPECT_EQ(opened.dialog.result(), QDialog::Accepted);
}

// A logo loaded from an operator logo file comes with its network: the recipient dialog
// opens on it, so Send alone sends to that operator.
TEST(SendImageDlgTest, ALogosOwnNetworkIsChosenInTheRecipientDialog)
{
    SendDialogHarness harness;
    harness.dialogs.setResultFromDialog(true);
    // Chooses neither country nor operator before Send, so the codes in the job can only come from
    // the logo's network.
    harness.dialogs.setInspector([](QDialog &dialog) {
        dialog.show();
        H::click(dynamic_cast<AskLogoReqDlg &>(dialog).control(AskLogoReqDlg::SendButton));
    });
    Opened opened(harness, ImageKind::Logo);
    // Replaces the image set while opening, this time with a network. The dialog is already shown,
    // so the network has to be taken up without another opening; 234 and 10 then arrive in the job
    // as "234 10".
    opened.dialog.setImage(image(ImageKind::Logo), ImageKind::Logo, NetworkCode{QStringLiteral("234"), QStringLiteral("10")});
    opened.type(QStringLiteral("447700900001"));

    H::click(opened.dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    EXPECT_EQ(harness.jobs.jobs().first().data.countryCode, QStringLiteral("GB"));
    EXPECT_EQ(harness.jobs.jobs().first().data.networkCode, QStringLiteral("234 10"));
}

TEST(SendImageDlgTest, CancellingTheCountryChoiceSendsNothingAndKeepsTheBoxes)
{
    SendDialogHarness harness;
    // Country and operator are chosen before Cancel, so the choice itself must not be enough to
    // send.
    answerRecipientInfo(harness, QStringLiteral("United Kingdom"), QStringLiteral("O2"), false);
    Opened opened(harness, ImageKind::Logo);
    opened.type(QStringLiteral(" 447700900001"));

    H::click(opened.dialog.control(Id::SendButton));

    EXPECT_EQ(harness.dialogs.titles().size(), 1);
    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
    EXPECT_TRUE(opened.dialog.isVisible());
    // The leading space is still there: cleaning applies to the value that is sent, not to the
    // text in the box.
    EXPECT_EQ(boxText(opened.dialog, Id::RecipientsEdit), QStringLiteral(" 447700900001"));
    EXPECT_EQ(boxText(opened.dialog, Id::SenderEdit), QStringLiteral("Bob"));
}

TEST(SendImageDlgTest, PictureSendAsksForTheTextAndStartsOneJob)
{
    SendDialogHarness harness;
    answerPictureText(harness, QStringLiteral("Hi there"), true);
    Opened opened(harness);
    // Read before anything is typed, so both values come from configured.xml.
    EXPECT_EQ(boxText(opened.dialog, Id::CarrierEdit), QStringLiteral("abc @ Clickatell"));
    EXPECT_EQ(boxText(opened.dialog, Id::SenderEdit), QStringLiteral("Alice"));
    opened.type(QStringLiteral(" 447700900001 , 447700900002 ,"));

    H::click(opened.dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    const CSendMsgData &data = harness.jobs.jobs().first().data;
    // Spaces around the numbers and the comma at the end are dropped, which leaves two numbers
    // joined by one comma.
    EXPECT_EQ(data.recipients, QStringLiteral("447700900001,447700900002"));
    EXPECT_EQ(data.sender, QStringLiteral("Bob"));
    EXPECT_EQ(data.kind, CSendMsgData::Kind::PictureMessage);
    EXPECT_EQ(data.payload, image(ImageKind::Picture));
    EXPECT_EQ(data.pictureText, QStringLiteral("Hi there"));
    // The job gets the dialog's own message box, although the dialog itself is closed by then.
    EXPECT_EQ(harness.jobs.jobs().first().box, &opened.dialog.messageBox());
    EXPECT_EQ(harness.dialogs.titles(), QList<QString>{QStringLiteral("Enter Picture Message Text")});
    EXPECT_EQ(opened.dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(opened.dialog.isVisible());
    EXPECT_EQ(harness.storedSender(), QStringLiteral("Bob"));
    EXPECT_TRUE(harness.responder.calls().isEmpty());
}

// Cancel in the text dialog means "no text" and the picture still goes, unlike Cancel in a logo's
// recipient dialog, which stops the send.
TEST(SendImageDlgTest, CancelledPictureTextSendsAnEmptyText)
{
    SendDialogHarness harness;
    answerPictureText(harness, QStringLiteral("never taken"), false);
    Opened opened(harness);
    opened.type(QStringLiteral("447700900001"));

    H::click(opened.dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    EXPECT_TRUE(harness.jobs.jobs().first().data.pictureText.isEmpty());
    EXPECT_EQ(opened.dialog.result(), QDialog::Accepted);
}

TEST(SendImageDlgTest, TitleAndPreviewFrameFollowTheKind)
{
    const struct {
        ImageKind kind;
        const char *title;
        const char *frame;
    } cases[] = {
        {ImageKind::Logo, "Send Operator Logo", "Operator Logo Preview"},
        {ImageKind::Picture, "Send Picture Message", "Picture Message Preview"},
    };
    // One dialog serves both kinds, so the second pass also shows that nothing of the logo's
    // titles is left.
    SendDialogHarness harness;
    CSendImageDlg dialog(harness.seams());
    for (const auto &c : cases) {
        dialog.setImage(image(c.kind), c.kind);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(qobject_cast<QGroupBox *>(dialog.control(CSendImageDlg::PreviewFrame))->title(),
                  QString::fromUtf8(c.frame));
        // Closes the dialog, so that the next show is a new opening.
        dialog.reject();
    }
}

TEST(SendImageDlgTest, InvalidRecipientsAreRefusedWithTheDialogLeftOpen)
{
    // Nothing at all, a number with a plus sign, and separators only, which leave no recipient
    // once cleaned.
    for (const QString &typed : {QString(), QStringLiteral("+447700900001"), QStringLiteral(" , ,")}) {
        // A new harness for each input, so the count of one message box below belongs to that
        // input alone.
        SendDialogHarness harness;
        Opened opened(harness);
        opened.type(typed);

        H::click(opened.dialog.control(Id::SendButton));

        EXPECT_TRUE(harness.jobs.jobs().isEmpty()) << typed.toStdString();
        EXPECT_TRUE(opened.dialog.isVisible());
        // The recipients are checked before the picture text is asked for, so nobody types a text
        // for a message that is then refused.
        EXPECT_TRUE(harness.dialogs.titles().isEmpty());
        ASSERT_EQ(harness.responder.calls().size(), 1);
        const MsgBoxRequest request = harness.responder.calls().first().request;
        EXPECT_EQ(request.title, QStringLiteral("Vantiro Send Message Failure"));
        EXPECT_EQ(request.heading, QStringLiteral("Invalid Recipients Specified"));
        EXPECT_EQ(request.message,
                  QStringLiteral("One or more recipients specified are invalid. Please write mobile numbers only in "
                                 "the International Number Fromat, where multiple mobile numbers should be "
                                 "seperated by a comma"));
        EXPECT_EQ(request.buttons, MsgBoxButtons::Ok);
        EXPECT_EQ(request.picture, MsgBoxPicture::Error);
        // The stored value is cleaned; the box keeps what was typed.
        EXPECT_EQ(boxText(opened.dialog, Id::RecipientsEdit), typed);
        // The sender is stored even though nothing is sent.
        EXPECT_EQ(harness.storedSender(), QStringLiteral("Bob"));
    }
}

TEST(SendImageDlgTest, MissingGatewayAccountOffersTheWizardWhichConfiguresIt)
{
    SendDialogHarness harness(QStringLiteral("unconfigured.xml"));
    // Used only by the second Send: the first one stops at the missing account before a text is
    // asked for.
    answerPictureText(harness, QStringLiteral("Hi"), true);
    // Does the wizard's work: Config.xml is replaced by a configured one during the recorded
    // start, so the dialog finds an account when it reads the file afterwards.
    harness.wizard.setAction([&harness] { harness.useConfig(QStringLiteral("configured.xml")); });
    // The first button of a Yes/No box is Yes; the next test answers Second for No.
    harness.responder.setAnswers({MsgBoxAnswer::First});
    Opened opened(harness);
    EXPECT_EQ(boxText(opened.dialog, Id::CarrierEdit), SendConfigCycle::kConfigurePrompt);
    opened.type(QStringLiteral("447700900001"), QStringLiteral("Carol"));

    H::click(opened.dialog.control(Id::SendButton));

    ASSERT_EQ(harness.responder.calls().size(), 1);
    const MsgBoxRequest offer = harness.responder.calls().first().request;
    EXPECT_EQ(offer.title, QStringLiteral("Vantiro Send Message Failure"));
    EXPECT_EQ(offer.heading, QStringLiteral("SMS Carrier Not Found..."));
    EXPECT_EQ(offer.message, QStringLiteral("Can not send message as Clickatell SMS Gateway is not configured, "
                                            "Would you like to configure it now?"));
    EXPECT_EQ(offer.buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(offer.picture, MsgBoxPicture::Warning);
    ASSERT_EQ(harness.wizard.calls().size(), 1);
    EXPECT_EQ(harness.wizard.calls().first().program, harness.wizardPath());
    EXPECT_TRUE(harness.wizard.calls().first().arguments.isEmpty());
    // The wizard's success does not send by itself. The dialog stays open and waits for another
    // Send.
    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
    EXPECT_TRUE(opened.dialog.isVisible());
    EXPECT_EQ(boxText(opened.dialog, Id::CarrierEdit), QStringLiteral("abc @ Clickatell"));
    // Carol and not the Alice of the new Config.xml: after the wizard only the carrier is read
    // again, so typed values are not lost.
    EXPECT_EQ(boxText(opened.dialog, Id::SenderEdit), QStringLiteral("Carol"));
    EXPECT_EQ(boxText(opened.dialog, Id::RecipientsEdit), QStringLiteral("447700900001"));

    H::click(opened.dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    EXPECT_EQ(harness.jobs.jobs().first().data.sender, QStringLiteral("Carol"));
}

TEST(SendImageDlgTest, DecliningTheWizardSendsNothing)
{
    // The wizard has no action here; the test ends at the offer, and a recorded start would
    // already be a failure.
    SendDialogHarness harness(QStringLiteral("unconfigured.xml"));
    harness.responder.setAnswers({MsgBoxAnswer::Second});
    Opened opened(harness);
    opened.type(QStringLiteral("447700900001"));

    H::click(opened.dialog.control(Id::SendButton));

    EXPECT_EQ(harness.responder.calls().size(), 1);
    EXPECT_TRUE(harness.wizard.calls().isEmpty());
    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
    EXPECT_TRUE(opened.dialog.isVisible());
}

TEST(SendImageDlgTest, SmsCarrierButtonRunsTheWizardAndRereadsOnlyTheCarrier)
{
    const struct {
        bool starts;
        const char *carrierAfter;
    } cases[] = {
        {true, "abc @ Clickatell"},
        // A wizard that cannot be started changes nothing and says nothing.
        {false, "<---- Configure SMS Carrier Now"},
    };
    for (const auto &c : cases) {
        SendDialogHarness harness(QStringLiteral("unconfigured.xml"));
        harness.wizard.setStarts(c.starts);
        // Set for both cases. Where the start fails, the carrier box must still show the prompt.
        harness.wizard.setAction([&harness] { harness.useConfig(QStringLiteral("configured.xml")); });
        Opened opened(harness);
        // The space inside "1 2" has to survive, and no message box may come: this button neither
        // cleans nor checks the recipients.
        opened.type(QStringLiteral("1 2"), QStringLiteral("Dave"));

        H::click(opened.dialog.control(Id::CarrierButton));

        EXPECT_EQ(harness.wizard.calls().size(), 1);
        EXPECT_EQ(boxText(opened.dialog, Id::CarrierEdit), QString::fromUtf8(c.carrierAfter));
        // The fixture begins without an account, so the dialog is configured afterwards exactly
        // when the wizard started.
        EXPECT_EQ(opened.dialog.isCarrierConfigured(), c.starts);
        EXPECT_EQ(boxText(opened.dialog, Id::SenderEdit), QStringLiteral("Dave"));
        EXPECT_EQ(boxText(opened.dialog, Id::RecipientsEdit), QStringLiteral("1 2"));
        EXPECT_TRUE(harness.responder.calls().isEmpty());
        EXPECT_TRUE(opened.dialog.isVisible());
    }
}

TEST(SendImageDlgTest, RecipientsComeBackCleanedAfterASendAndCancelKeepsNothing)
{
    SendDialogHarness harness;
    answerPictureText(harness, QStringLiteral("Hi"), true);
    Opened opened(harness);
    // The commas at both ends and the space are there to be cleaned; the next opening shows the
    // bare number.
    opened.type(QStringLiteral(",447700900001 ,"));
    H::click(opened.dialog.control(Id::SendButton));
    ASSERT_EQ(harness.jobs.jobs().size(), 1);

    // The sender comes from Config.xml again: what Send stored there.
    opened.dialog.show();
    EXPECT_EQ(boxText(opened.dialog, Id::RecipientsEdit), QStringLiteral("447700900001"));
    EXPECT_EQ(boxText(opened.dialog, Id::SenderEdit), QStringLiteral("Bob"));

    // Neither value is sent, so Cancel has to drop both: the recipients go back to the last ones
    // sent, the sender to the one in Config.xml.
    opened.type(QStringLiteral("999"), QStringLiteral("Eve"));
    opened.dialog.reject();
    opened.dialog.show();
    EXPECT_EQ(boxText(opened.dialog, Id::RecipientsEdit), QStringLiteral("447700900001"));
    EXPECT_EQ(boxText(opened.dialog, Id::SenderEdit), QStringLiteral("Bob"));
}

TEST(SendImageDlgTest, EnterActsOnlyOnTheFocusedButtonAndEscapeCancels)
{
    // Rejected is also what a dialog without an answer yet gives as its result. In the first two
    // rows it therefore means "still undecided", and only the open column tells them from Cancel
    // and Escape.
    const struct {
        int focus;
        Qt::Key key;
        int jobs;
        bool open;
        int result;
    } cases[] = {
        {Id::RecipientsEdit, Qt::Key_Return, 0, true, QDialog::Rejected},
        {Id::SenderEdit, Qt::Key_Enter, 0, true, QDialog::Rejected},
        {Id::SendButton, Qt::Key_Return, 1, false, QDialog::Accepted},
        {Id::CancelButton, Qt::Key_Return, 0, false, QDialog::Rejected},
        {Id::RecipientsEdit, Qt::Key_Escape, 0, false, QDialog::Rejected},
    };
    for (const auto &c : cases) {
        SendDialogHarness harness;
        // Prepared for each row, also those that must not send: a send started by mistake would
        // then run to its end and show in the job count.
        answerPictureText(harness, QStringLiteral("Hi"), true);
        Opened opened(harness);
        opened.type(QStringLiteral("447700900001"));

        H::pressKey(opened.dialog.control(c.focus), c.key);

        EXPECT_EQ(harness.jobs.jobs().size(), c.jobs) << c.focus;
        EXPECT_EQ(opened.dialog.isVisible(), c.open) << c.focus;
        EXPECT_EQ(opened.dialog.result(), c.result) << c.focus;
    }
}

TEST(SendImageDlgTest, UnreadableConfigurationIsReportedOnceAndLeftAlone)
{
    SendDialogHarness harness(QStringLiteral("truncated.xml"));
    answerPictureText(harness, QStringLiteral("Hi"), true);
    // Taken before the dialog is opened, so a change made by the opening would be noticed as well
    // as one made by Send.
    const QByteArray before = harness.configBytes();
    Opened opened(harness);

    // The report comes with the opening, before any click.
    ASSERT_EQ(harness.responder.calls().size(), 1);
    const MsgBoxRequest report = harness.responder.calls().first().request;
    EXPECT_EQ(report.buttons, MsgBoxButtons::Ok);
    EXPECT_EQ(report.picture, MsgBoxPicture::Error);
    EXPECT_TRUE(report.message.contains(harness.configPath())) << report.message.toStdString();
    EXPECT_EQ(boxText(opened.dialog, Id::CarrierEdit), SendConfigCycle::kConfigurePrompt);

    // Types a sender too, which Send would normally store. In a file that could not be read it
    // must not be written, or what is left of the file would be lost.
    opened.type(QStringLiteral("447700900001"));
    H::click(opened.dialog.control(Id::SendButton));

    EXPECT_EQ(harness.configBytes(), before);
    // The second box is the offer to configure the gateway, not the report again.
    ASSERT_EQ(harness.responder.calls().size(), 2);
    EXPECT_EQ(harness.responder.calls().last().request.heading, QStringLiteral("SMS Carrier Not Found..."));
}

TEST(SendImageDlgTest, PreviewControlShowsTheImageOfEachOpening)
{
    SendDialogHarness harness;
    CSendImageDlg dialog(harness.seams());
    dialog.setImage(image(ImageKind::Logo), ImageKind::Logo);
    dialog.show();
    QWidget *preview = dialog.previewControl();
    ASSERT_NE(preview, nullptr);
    // The QByteArray makes the comparison one of text; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(preview->metaObject()->className(), QByteArray("CVueltraCtrl"));
    EXPECT_EQ(preview->parentWidget(), &dialog);
    // The control takes the place that the Preview id marks in the dialog's layout.
    EXPECT_EQ(preview->geometry(), dialog.control(CSendImageDlg::Preview)->geometry());
    // The image is read by property name, as the control is known here only as a QWidget.
    EXPECT_EQ(preview->property("ImageStr").toString(), image(ImageKind::Logo));
    dialog.reject();

    dialog.setImage(image(ImageKind::Picture), ImageKind::Picture);
    dialog.show();
    // The control is made once and given the new image, so a pointer to it stays good from one
    // opening to the next.
    EXPECT_EQ(dialog.previewControl(), preview);
    EXPECT_EQ(preview->property("ImageStr").toString(), image(ImageKind::Picture));
}

TEST(SendImageDlgTest, WithoutThePreviewControlTheDialogStillSends)
{
    SendDialogHarness harness;
    // Has to happen before the dialog is opened, which is when the control is looked for.
    // QFile::remove takes away a file or a link but not a directory, so the staged Controls entry
    // has to be one of those.
    QFile::remove(harness.installDir() + QStringLiteral("/Controls"));
    answerPictureText(harness, QStringLiteral("Hi"), true);
    Opened opened(harness);
    // A missing control gives null and no failure; code that uses the preview has to allow for
    // that.
    EXPECT_EQ(opened.dialog.previewControl(), nullptr);
    opened.type(QStringLiteral("447700900001"));

    H::click(opened.dialog.control(Id::SendButton));

    EXPECT_EQ(harness.jobs.jobs().size(), 1);
}

// The carrier box shows the account of the gateway Config.xml names: Kannel's needs only a
// user and a password (its sender may stay empty).
TEST(SendImageDlgTest, TheCarrierIsTheAccountOfTheConfiguredGateway)
{
    const struct {
        const char *fixture;
        const char *carrier;
    } cases[] = {
        {"configured.xml", "abc @ Clickatell"},
        {"kannel.xml", "kim @ Kannel"},
        {"kannel_incomplete.xml", "<---- Configure SMS Carrier Now"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        SendDialogHarness harness(QString::fromLatin1(c.fixture));
        Opened opened(harness);
        EXPECT_EQ(boxText(opened.dialog, Id::CarrierEdit), QString::fromLatin1(c.carrier));
        // An account is shown as "user @ gateway", while the prompt has no @ sign. The expected
        // flag is read from the table's text in this way: true for the first two fixtures, false
        // for the incomplete one.
        EXPECT_EQ(opened.dialog.isCarrierConfigured(), QByteArray(c.carrier).contains('@'));
    }
}
