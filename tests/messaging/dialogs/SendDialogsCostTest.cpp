// What the sending dialogs say a message will cost before it goes, and the messages they
// refuse because the handset could not show them: nothing is started for those, and the
// dialog stays open with everything as typed.

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "messaging/dialogs/PictureTextDlg.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "tests/messaging/dialogs/SendDialogHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using Id = CSendMsgDlgBase::ControlId;
using H = SendDialogHarness;

QString costLine(const CSendMsgDlgBase &dialog)
{
    return qobject_cast<QLabel *>(dialog.control(Id::CostLine))->text();
}

QString image(ImageKind kind)
{
    return BitString::fromGrid(PixelGrid(kind));
}

} // namespace

TEST(SendDialogsCostTest, TheTextDialogCountsTheSmsAndCreditsAsTheyAreTyped)
{
    const struct {
        const char *name;
        QString recipients;
        QString message;
        const char *line;
    } cases[] = {
        {"one SMS to two", QStringLiteral("447700900001, 447700900002,"), QString(160, QLatin1Char('a')),
         "1 SMS for each of 2 recipients: 2 credits"},
        {"two commas leave no empty recipient", QStringLiteral("447700900001,,447700900002"), QStringLiteral("Hi"),
         "1 SMS for each of 2 recipients: 2 credits"},
        {"UCS-2 past one SMS", QStringLiteral("447700900001"), QString(71, QChar(0x416)),
         "2 SMS for each of 1 recipients: 2 credits"},
        {"no recipient yet", QString(), QStringLiteral("Hi"), "1 SMS for each recipient"},
        {"recipients not numbers yet", QStringLiteral("+447700900001"), QStringLiteral("Hi"), "1 SMS for each recipient"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendDialogHarness harness;
        CSendTextDlg dialog(harness.seams());
        dialog.show();
        H::retype(dialog.control(Id::RecipientsEdit), c.recipients);
        qobject_cast<QTextEdit *>(dialog.control(CSendTextDlg::MessageEdit))->setPlainText(c.message);
        EXPECT_EQ(costLine(dialog), QString::fromUtf8(c.line));
    }
}

TEST(SendDialogsCostTest, TheImageDialogCountsALogoAsOneSmsAndAPictureAsThree)
{
    for (const auto &[kind, line] : {std::pair{ImageKind::Logo, "1 SMS for each of 3 recipients: 3 credits"},
                                     std::pair{ImageKind::Picture, "3 SMS for each of 3 recipients: 9 credits"}}) {
        SendDialogHarness harness;
        CSendImageDlg dialog(harness.seams());
        dialog.setImage(image(kind), kind);
        dialog.show();
        H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001,447700900002,447700900003"));
        EXPECT_EQ(costLine(dialog), QString::fromLatin1(line));
        // A logo from an operator logo file whose network the logo cannot carry says so at once.
        if (kind == ImageKind::Logo) {
            dialog.reject();
            dialog.setImage(image(kind), kind, NetworkCode{QStringLiteral("310"), QStringLiteral("260")});
            dialog.show();
            EXPECT_TRUE(costLine(dialog).startsWith(QStringLiteral("Cannot be sent: "))) << costLine(dialog).toStdString();
        }
    }
}

// The picture text is typed in its own dialog, after Send: one the picture message cannot
// carry stops the send there. (The recipient dialog refuses a network the logo cannot carry
// itself, before this check is reached.)
TEST(SendDialogsCostTest, APictureTextTheHandsetCouldNotShowIsRefusedBeforeAnythingGoes)
{
    SendDialogHarness harness;
    harness.dialogs.setResultFromDialog(true);
    harness.dialogs.setInspector([](QDialog &child) {
        auto &text = dynamic_cast<CPictureTextDlg &>(child);
        qobject_cast<QLineEdit *>(text.control(CPictureTextDlg::TextEdit))->setText(QStringLiteral("Привет"));
        H::click(text.control(CPictureTextDlg::OkButton));
    });
    CSendImageDlg dialog(harness.seams());
    dialog.setImage(image(ImageKind::Picture), ImageKind::Picture);
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001"));

    H::click(dialog.control(Id::SendButton));

    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(harness.responder.calls().size(), 1);
    const MsgBoxRequest request = harness.responder.calls().first().request;
    EXPECT_EQ(request.title, QStringLiteral("Vantiro Send Message Failure"));
    EXPECT_EQ(request.heading, QStringLiteral("Message Cannot Be Shown"));
    EXPECT_EQ(request.message, QStringLiteral("The message cannot be sent, as the handset could not show it: The picture "
                                              "text has characters that a picture message cannot carry."));
    EXPECT_EQ(request.picture, MsgBoxPicture::Error);
    EXPECT_EQ(qobject_cast<QLineEdit *>(dialog.control(Id::RecipientsEdit))->text(), QStringLiteral("447700900001"));

    // A text it can carry goes.
    harness.dialogs.setInspector([](QDialog &child) {
        H::click(dynamic_cast<CPictureTextDlg &>(child).control(CPictureTextDlg::OkButton));
    });
    H::click(dialog.control(Id::SendButton));
    EXPECT_EQ(harness.jobs.jobs().size(), 1);
}
