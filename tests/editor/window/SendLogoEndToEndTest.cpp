// The whole road of an operator logo: drawn in the main window, Send Logo Now, the numbers
// typed in the send dialog, a United Kingdom network chosen from the generated gsm.xml in
// the recipient dialog, Send; the send job hands it to the installed plug-in, which submits
// it to the fake gateway, and the confirmation box is shown.

#include "editor/window/CommandIds.h"
#include "messaging/dialogs/AskLogoReqDlg.h"
#include "messaging/dialogs/SendDialogs.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "tests/editor/window/WindowHarness.h"
#include "tests/plugin/PluginInstallation.h"
#include "tests/support/gateway/FakeGateway.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void choose(QWidget *list, const QString &text)
{
    auto *combo = qobject_cast<QComboBox *>(list);
    ASSERT_GE(combo->findText(text), 0) << text.toStdString();
    combo->setCurrentIndex(combo->findText(text));
}

// The user's part in the two dialogs: numbers typed and Send in the send dialog; United
// Kingdom, Vodafone and Send in the recipient dialog.
void answerAsTheUser(QDialog &dialog)
{
    dialog.show();
    if (auto *send = qobject_cast<CSendImageDlg *>(&dialog)) {
        send->control(CSendMsgDlgBase::RecipientsEdit)->setFocus();
        QTest::keyClicks(send->control(CSendMsgDlgBase::RecipientsEdit), QStringLiteral("447700900001, 447700900002"));
        click(send->control(CSendMsgDlgBase::SendButton));
    } else if (auto *recipient = qobject_cast<AskLogoReqDlg *>(&dialog)) {
        choose(recipient->control(AskLogoReqDlg::CountryList), QStringLiteral("United Kingdom"));
        choose(recipient->control(AskLogoReqDlg::OperatorList), QStringLiteral("Vodafone"));
        click(recipient->control(AskLogoReqDlg::SendButton));
    }
}

} // namespace

// A registered installation with the fake gateway's account, the staged plug-in, preview
// control and generated gsm.xml, and the main window with a drawn logo.
class SendLogoEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.isListening());
        install.writeAccount(QString::fromLatin1(FakeGateway::kUser), QString::fromLatin1(FakeGateway::kPassword),
                             QString::fromLatin1(FakeGateway::kApiId));
        install.linkPlugin();
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTIRO_STAGE_DIR "/gsm.xml"), install.dir() + QStringLiteral("/gsm.xml")));
        ASSERT_TRUE(QFile::link(QStringLiteral(VANTIRO_STAGE_DIR "/Controls"), install.dir() + QStringLiteral("/Controls")));
        for (int col = 0; col < 72; col += 7)
            h.click(WindowHarness::square(col % 14, col));
        h.dialogs.setResultFromDialog(true);
        h.dialogs.setInspector(answerAsTheUser);
    }

    static void expectConfirmation(const MsgBoxRequest &request)
    {
        EXPECT_EQ(request.title, QStringLiteral("Vantiro Send Message Manager"));
        EXPECT_EQ(request.heading, QStringLiteral("Message Delivery Confirmation"));
        EXPECT_EQ(request.message, QStringLiteral("The message has been sent successfully to the intended recipient(s)"));
        EXPECT_EQ(request.buttons, MsgBoxButtons::Ok);
        EXPECT_EQ(request.picture, MsgBoxPicture::Confirmation);
    }

    FakeGateway gateway;
    PluginInstallation install;
    WindowHarness h;
};

TEST_F(SendLogoEndToEndTest, ADrawnLogoReachesTheGatewayForTheChosenNetwork)
{
    click(h.window().control(CommandId::Send));
    ASSERT_TRUE(h.sending()->waitForJobs());

    EXPECT_EQ(h.dialogs.titles(),
              (QList<QString>{QStringLiteral("Send New Message"), QStringLiteral("Specify Recipient Information - Vantiro")}));
    const QList<GatewayDelivery> deliveries = gateway.deliveries();
    ASSERT_EQ(deliveries.size(), 1);
    const GatewayDelivery &logo = deliveries.first();
    EXPECT_EQ(logo.kind, GatewayDelivery::Kind::Logo);
    EXPECT_EQ(logo.network, QStringLiteral("234 15"));
    EXPECT_EQ(logo.recipients, (QStringList{QStringLiteral("447700900001"), QStringLiteral("447700900002")}));
    ASSERT_EQ(logo.image.size(), 14);
    for (int col = 0; col < 72; ++col) {
        const bool drawn = col % 7 == 0;
        EXPECT_EQ(logo.image.at(col % 14).at(col), drawn ? QLatin1Char('#') : QLatin1Char('.')) << col;
    }
    ASSERT_EQ(h.responder.calls().size(), 1);
    expectConfirmation(h.responder.calls().first().request);
}

TEST_F(SendLogoEndToEndTest, ExitWaitsForTheRunningJobAndShowsItsReport)
{
    h.responder.setAnswers({MsgBoxAnswer::Second}); // do not save the logo
    click(h.window().control(CommandId::Send));

    h.window().runCommand(CommandId::Exit);

    EXPECT_FALSE(h.window().isVisible());
    EXPECT_EQ(gateway.deliveries().size(), 1);
    ASSERT_EQ(h.responder.calls().size(), 2);
    EXPECT_EQ(h.responder.calls().first().request.heading, QStringLiteral("Save Changes..."));
    expectConfirmation(h.responder.calls().last().request);
}
