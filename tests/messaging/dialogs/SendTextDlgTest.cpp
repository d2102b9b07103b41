/*
 * Drives the text dialog through its own widgets, with key presses, pastes and clicks, and checks
 * what it displays and what it hands on. Each test builds a SendDialogHarness first and passes its
 * seams to the dialog, so that started jobs and message boxes end up in the harness, where the
 * test reads them back. The small helpers find a widget by control id and cast it to its Qt type,
 * which keeps the tests to typing, clicking Send and comparing.
 */
#include "messaging/dialogs/SendTextDlg.h"

#include "tests/messaging/dialogs/SendDialogHarness.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using Id = CSendMsgDlgBase::ControlId;
using H = SendDialogHarness;

QTextEdit *messageEdit(const CSendTextDlg &dialog)
{
    return qobject_cast<QTextEdit *>(dialog.control(CSendTextDlg::MessageEdit));
}

QString counter(const CSendTextDlg &dialog)
{
    // The cast is dereferenced at once, so the id must name a QLabel that the dialog has already
    // created.
    return qobject_cast<QLabel *>(dialog.control(CSendTextDlg::Counter))->text();
}

QString boxText(const CSendTextDlg &dialog, int id)
{
    return qobject_cast<QLineEdit *>(dialog.control(id))->text();
}

void typeMessage(const CSendTextDlg &dialog, const QString &text)
{
    // Focus is moved explicitly because several tests fill the recipients box just before typing
    // the message.
    messageEdit(dialog)->setFocus();
    QTest::keyClicks(messageEdit(dialog), text);
}

} // namespace

TEST(SendTextDlgTest, SendStartsATextJobWithTheMessage)
{
    SendDialogHarness harness;
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Send Text SMS..."));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 0 / 160"));
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001, 447700900002"));
    typeMessage(dialog, QStringLiteral("See you at six"));

    H::click(dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    const CSendMsgData &data = harness.jobs.jobs().first().data;
    EXPECT_EQ(data.kind, CSendMsgData::Kind::TextSms);
    EXPECT_EQ(data.payload, QStringLiteral("See you at six"));
    // The space typed after the comma is gone: the job gets the numbers joined by bare commas.
    EXPECT_EQ(data.recipients, QStringLiteral("447700900001,447700900002"));
    EXPECT_EQ(data.sender, QStringLiteral("Alice"));
    // Picture text and country code belong to other kinds of message, so a text job must leave
    // them empty.
    EXPECT_TRUE(data.pictureText.isEmpty());
    EXPECT_TRUE(data.countryCode.isEmpty());
    EXPECT_TRUE(harness.dialogs.titles().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(SendTextDlgTest, AnEmptyMessageIsSentToo)
{
    SendDialogHarness harness;
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001"));

    H::click(dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    EXPECT_TRUE(harness.jobs.jobs().first().data.payload.isEmpty());
}

TEST(SendTextDlgTest, TheMessageStopsAt160CharactersALineBreakCountingTwo)
{
    SendDialogHarness harness;
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    // Starts one character short of the limit, so that of the next two keys "b" fits as number 160
    // and "c" is dropped.
    typeMessage(dialog, QString(159, QLatin1Char('a')));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 159 / 160"));
    typeMessage(dialog, QStringLiteral("bc"));
    EXPECT_EQ(dialog.message(), QString(159, QLatin1Char('a')) + QLatin1Char('b'));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 160 / 160"));

    // Pasted text is cut to fit; a line break takes two of the places.
    messageEdit(dialog)->clear();
    // "line" takes 4 places and the break 2, which leaves 160 - 6 = 154 of the 200 x's.
    QApplication::clipboard()->setText(QStringLiteral("line\n") + QString(200, QLatin1Char('x')));
    messageEdit(dialog)->paste();
    EXPECT_EQ(dialog.message(), QStringLiteral("line\n") + QString(154, QLatin1Char('x')));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 160 / 160"));
}

TEST(SendTextDlgTest, ANonBreakingSpaceIsSentAsTyped)
{
    SendDialogHarness harness;
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001"));
    // Counted as 5 for "10 km" with its special space, 2 for the break and 5 for "to go", which
    // gives the 12 expected below.
    const QString typed = QStringLiteral("10\u00A0km\nto go");
    typeMessage(dialog, QStringLiteral("10\u00A0km"));
    // The line break has to come in by pasting, because Enter in the message box does not insert
    // one.
    QApplication::clipboard()->setText(QStringLiteral("\nto go"));
    messageEdit(dialog)->paste();
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 12 / 160"));

    H::click(dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    EXPECT_EQ(harness.jobs.jobs().first().data.payload, typed);
    // Shown again after a successful send, the dialog must restore the same text, with the
    // non-breaking space not turned into an ordinary one.
    dialog.show();
    EXPECT_EQ(dialog.message(), typed);
}

TEST(SendTextDlgTest, MessageAndRecipientsComeBackAfterCancelOnceTheMessageChanged)
{
    SendDialogHarness harness;
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001"));
    typeMessage(dialog, QString(20, QLatin1Char('m')));
    // This edit comes after the last change to the message, so it is not kept: the box returns
    // with the number that stood there when the message last changed.
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("typed after the last change"));
    dialog.reject();

    dialog.show();

    EXPECT_EQ(messageEdit(dialog)->toPlainText(), QString(20, QLatin1Char('m')));
    EXPECT_EQ(counter(dialog), QStringLiteral("Characters Typed : 20 / 160"));
    EXPECT_EQ(boxText(dialog, Id::RecipientsEdit), QStringLiteral("447700900001"));
    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
}

TEST(SendTextDlgTest, EnterInTheMessageNeitherSendsNorBreaksTheLine)
{
    SendDialogHarness harness;
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001"));
    typeMessage(dialog, QStringLiteral("one"));

    // Return and the keypad's Enter are separate keys in Qt, so both are tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(messageEdit(dialog), key);

    EXPECT_EQ(messageEdit(dialog)->toPlainText(), QStringLiteral("one"));
    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST(SendTextDlgTest, InvalidRecipientsAndAMissingAccountAreRefusedAsInTheImageDialog)
{
    // Each row has one thing wrong: the first a malformed number with an account present, the
    // second a good number with no account. The message stays empty in both, which is no reason
    // for refusal, as AnEmptyMessageIsSentToo shows.
    const struct {
        const char *config;
        const char *recipients;
        const char *heading;
    } cases[] = {
        {"configured.xml", "44-7700", "Invalid Recipients Specified"},
        {"unconfigured.xml", "447700900001", "SMS Carrier Not Found..."},
    };
    for (const auto &c : cases) {
        SendDialogHarness harness(QString::fromUtf8(c.config));
        harness.responder.setDefaultAnswer(MsgBoxAnswer::Second);
        CSendTextDlg dialog(harness.seams());
        dialog.show();
        H::retype(dialog.control(Id::RecipientsEdit), QString::fromUtf8(c.recipients));

        H::click(dialog.control(Id::SendButton));

        // Exactly one box must have appeared before first() may be read. The config name in the
        // output tells which row failed.
        ASSERT_EQ(harness.responder.calls().size(), 1) << c.config;
        EXPECT_EQ(harness.responder.calls().first().request.heading, QString::fromUtf8(c.heading));
        EXPECT_TRUE(harness.jobs.jobs().isEmpty());
        EXPECT_TRUE(dialog.isVisible());
    }
}
