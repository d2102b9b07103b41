// Recipients from a file and a later time in the sending dialogs: the file is read whole when it is chosen
// (bad lines listed and nothing taken, repeated numbers dropped), and while it is chosen Send
// hands its recipients to a job through the outbox instead of the typed ones.

#include "bitmap/BitString.h"
#include "bitmap/PixelGrid.h"
#include "messaging/dialogs/AskLogoReqDlg.h"
#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "tests/messaging/dialogs/SendDialogHarness.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using Id = CSendMsgDlgBase::ControlId;
using H = SendDialogHarness;

// Writes bytes unchanged, so a test controls quotes and line ends itself. The file is closed, and
// so flushed, when the QFile goes out of scope on return; the dialog then reads it whole. The name
// to.csv matters to the callers, which look for it in the dialogs' texts.
QString writeList(const QByteArray &bytes)
{
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("list")) + QStringLiteral("/to.csv");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The file dialog chooses path; other dialogs are left to `other`.
void chooseFile(SendDialogHarness &harness, const QString &path, std::function<void(QDialog &)> other = {})
{
    harness.dialogs.setResultFromDialog(true);
    // Copies path and other, because the inspector runs when a dialog opens, long after chooseFile
    // has returned. It stays in place for later clicks too, so a test can choose the same file
    // twice.
    harness.dialogs.setInspector([=](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(path);
            // accept is protected in QFileDialog, so it is called by name through the meta-object,
            // where it is a slot of QDialog; the virtual call still ends in the file dialog's own
            // version.
            QMetaObject::invokeMethod(files, "accept");
        } else if (other) {
            other(dialog);
        }
    });
}

// The id has to name a QLabel: for another kind of widget the cast gives null, and text() is
// called on it unchecked.
QString labelText(const CSendMsgDlgBase &dialog, int id)
{
    return qobject_cast<QLabel *>(dialog.control(id))->text();
}

} // namespace

// Three rows become two recipients. The quoted "4477 0090 0001" loses its spaces and equals the
// number of "Ann again", so the later row is dropped and the first name, Ann, stays.
TEST(SendDialogsFileTest, AChosenFilesRecipientsGoThroughTheOutboxInsteadOfTheTypedOnes)
{
    SendDialogHarness harness;
    const QString list = writeList("Name,Number\r\nAnn,\"4477 0090 0001\"\r\nBob,447700900002\r\nAnn again,447700900001\r\n");
    chooseFile(harness, list);
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    // A number that is not in the file, so a typed recipient that slipped into the job would be
    // noticed.
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900009"));
    // 71 Cyrillic characters are one more than the 70 a single UCS-2 SMS holds, so the message
    // takes 2 SMS; for the file's 2 recipients that is 4 credits.
    qobject_cast<QTextEdit *>(dialog.control(CSendTextDlg::MessageEdit))->setPlainText(QString(71, QChar(0x416)));

    H::click(dialog.control(Id::FileButton));

    EXPECT_EQ(labelText(dialog, Id::FileLine), QStringLiteral("to.csv: 2 recipients, 1 repeated dropped"));
    EXPECT_EQ(labelText(dialog, Id::CostLine), QStringLiteral("2 SMS for each of 2 recipients: 4 credits"));
    EXPECT_FALSE(dialog.control(Id::RecipientsEdit)->isEnabled());
    EXPECT_TRUE(dialog.control(Id::DropFileButton)->isEnabled());

    H::click(dialog.control(Id::SendButton));

    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    // The reference points into the recorder's list, so it is used only before the second Send
    // adds another job there.
    const RecordingJobStarter::Job &job = harness.jobs.jobs().first();
    ASSERT_TRUE(job.delivery.has_value());
    ASSERT_EQ(job.delivery->recipients.size(), 2);
    EXPECT_EQ(job.delivery->recipients[0].number, QStringLiteral("447700900001"));
    EXPECT_EQ(job.delivery->recipients[0].name, QStringLiteral("Ann"));
    EXPECT_EQ(job.delivery->recipients[1].number, QStringLiteral("447700900002"));
    // The file alone is the reason for a delivery here. Without "Send later, at" its time stays
    // invalid, which is how a delivery without a set time is told from a timed one.
    EXPECT_FALSE(job.delivery->at.isValid());
    EXPECT_EQ(job.data.recipients, QString()) << "the typed ones are not sent to";
    EXPECT_EQ(job.data.payload, QString(71, QChar(0x416)));
    EXPECT_EQ(job.box, &dialog.messageBox());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A file serves one Send: at the next opening the typed recipients are back.
    dialog.show();
    // The number typed before the file was chosen has stayed in the disabled box, so Send works
    // again without typing.
    EXPECT_TRUE(dialog.control(Id::RecipientsEdit)->isEnabled());
    EXPECT_EQ(labelText(dialog, Id::FileLine), QStringLiteral("None: the typed numbers"));
    H::click(dialog.control(Id::SendButton));
    ASSERT_EQ(harness.jobs.jobs().size(), 2);
    // Typed recipients without a later time go in the job's data and carry no delivery at all.
    EXPECT_FALSE(harness.jobs.jobs().last().delivery.has_value());
    EXPECT_EQ(harness.jobs.jobs().last().data.recipients, QStringLiteral("447700900009"));
}

TEST(SendDialogsFileTest, AFileWithBadLinesIsRefusedWholeWithTheLinesListed)
{
    SendDialogHarness harness;
    QByteArray bytes = "447700900001\n+447700900002\nabc\n";
    for (int i = 0; i < 11; ++i)
        bytes += "x\n";
    chooseFile(harness, writeList(bytes));
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900009"));

    H::click(dialog.control(Id::FileButton));

    ASSERT_EQ(harness.responder.calls().size(), 1);
    const MsgBoxRequest request = harness.responder.calls().first().request;
    EXPECT_EQ(request.title, QStringLiteral("Vantiro Send Message Failure"));
    EXPECT_EQ(request.heading, QStringLiteral("Invalid Recipients File"));
    EXPECT_EQ(request.picture, MsgBoxPicture::Error);
    const QStringList lines = request.message.split(QLatin1Char('\n'));
    // One opening line, ten bad lines and one closing line make 12. The closing line counts what
    // was left out: 13 - 10 = 3.
    ASSERT_EQ(lines.size(), 12) << request.message.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The file is not used, so nothing is sent to it:"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("line 2: \"+447700900002\" is not a mobile number in international form (digits only)")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("line 3: \"abc\"")));
    EXPECT_EQ(lines[11], QStringLiteral("... and 3 more"));
    EXPECT_TRUE(dialog.control(Id::RecipientsEdit)->isEnabled());
    // The cost still follows the typed number, 1 SMS for 1 recipient, and not the one good line of
    // the refused file.
    EXPECT_EQ(labelText(dialog, Id::CostLine), QStringLiteral("1 SMS for each of 1 recipients: 1 credits"));

    H::click(dialog.control(Id::SendButton));
    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    EXPECT_FALSE(harness.jobs.jobs().first().delivery.has_value());
}

// The recipient dialog of a logo names the file's recipients; Drop File goes back to the
// typed ones before Send.
TEST(SendDialogsFileTest, TheLogoRecipientDialogNamesTheFileAndDropFileGoesBack)
{
    SendDialogHarness harness;
    QString shown;
    // shown is filled through a reference while Send runs, so it has to outlive that click. The
    // same inspector answers both kinds of dialog: the file dialog inside chooseFile, the
    // recipient dialog here.
    chooseFile(harness, writeList("447700900001\n447700900002\n447700900003\n"), [&](QDialog &child) {
        auto &recipients = dynamic_cast<AskLogoReqDlg &>(child);
        recipients.show();
        shown = qobject_cast<QLabel *>(recipients.control(AskLogoReqDlg::RecipientsLabel))->text();
        auto *countries = qobject_cast<QComboBox *>(recipients.control(AskLogoReqDlg::CountryList));
        countries->setCurrentIndex(countries->findText(QStringLiteral("United Kingdom")));
        H::click(recipients.control(AskLogoReqDlg::SendButton));
    });
    CSendImageDlg dialog(harness.seams());
    dialog.setImage(BitString::fromGrid(PixelGrid(ImageKind::Logo)), ImageKind::Logo);
    dialog.show();
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900009"));

    // The file is chosen, dropped and chosen again. In between, the cost is that of the one typed
    // number; at Send the three from the file count, which also shows that dropping a file does
    // not prevent choosing it again.
    H::click(dialog.control(Id::FileButton));
    H::click(dialog.control(Id::DropFileButton));
    EXPECT_EQ(labelText(dialog, Id::CostLine), QStringLiteral("1 SMS for each of 1 recipients: 1 credits"));
    H::click(dialog.control(Id::FileButton));
    H::click(dialog.control(Id::SendButton));

    EXPECT_EQ(shown, QStringLiteral("3 recipients from to.csv"));
    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    ASSERT_TRUE(harness.jobs.jobs().first().delivery.has_value());
    EXPECT_EQ(harness.jobs.jobs().first().delivery->recipients.size(), 3);
    EXPECT_EQ(harness.jobs.jobs().first().data.kind, CSendMsgData::Kind::OperatorLogo);
}

// The rows below the buttons hold their longest texts whole, in the program's look.
TEST(SendDialogsFileTest, TheOutboxRowsShowTheirTextsWhole)
{
    SendDialogHarness harness;
    // The repeated number makes the file line longer, as it then also tells how many were dropped.
    chooseFile(harness, writeList("447700900001\n447700900002\n447700900001\n"));
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    // Gives the room a label has and the room its text needs. A wrapping label has a fixed width
    // to fill, so heights are compared; one on a single line is compared by width.
    const auto fits = [&](int id) {
        auto *label = qobject_cast<QLabel *>(dialog.control(id));
        const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                             : label->fontMetrics().horizontalAdvance(label->text());
        return std::pair{label->wordWrap() ? label->height() : label->width(), needed};
    };
    qobject_cast<QTextEdit *>(dialog.control(CSendTextDlg::MessageEdit))->setPlainText(QString(71, QChar(0x416)));
    // The pass without a file has to come first, since the file chosen in the second pass stays
    // chosen.
    for (bool withFile : {false, true}) {
        if (withFile)
            H::click(dialog.control(Id::FileButton));
        for (int id : {int(Id::CostLine), int(Id::FileLine)}) {
            const auto [room, needed] = fits(id);
            EXPECT_LE(needed, room) << labelText(dialog, id).toStdString();
        }
    }
}

// "Send later, at" hands the time with the recipients, typed or from a file, to a job through
// the outbox; a time that has passed is refused with the dialog left open.
TEST(SendDialogsFileTest, ALaterTimeGoesWithTheRecipientsAndAPassedOneIsRefused)
{
    SendDialogHarness harness;
    chooseFile(harness, writeList("447700900005\n447700900006\n"));
    CSendTextDlg dialog(harness.seams());
    dialog.show();
    // The space before the comma is typed on purpose: the job must carry both numbers without it.
    H::retype(dialog.control(Id::RecipientsEdit), QStringLiteral("447700900001 ,447700900002"));
    // The pointer is used again after the dialog has been reopened, so the time box has to be the
    // same widget for the dialog's whole life.
    QDateTimeEdit *time = dialog.laterTimeEdit();
    EXPECT_FALSE(time->isEnabled());
    EXPECT_GT(time->dateTime(), QDateTime::currentDateTime()) << "the time offered is still to come";
    H::click(dialog.control(Id::LaterBox));
    EXPECT_TRUE(time->isEnabled());

    // The time is set a minute back after the box was ticked, so the refusal has to come from the
    // check made at Send.
    time->setDateTime(QDateTime::currentDateTime().addSecs(-60));
    H::click(dialog.control(Id::SendButton));
    EXPECT_TRUE(harness.jobs.jobs().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(harness.responder.calls().size(), 1);
    EXPECT_EQ(harness.responder.calls().first().request.heading, QStringLiteral("Time Already Passed"));

    // 18:30 on the next day is still to come at whatever hour the test runs.
    const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(18, 30));
    time->setDateTime(tomorrow);
    H::click(dialog.control(Id::SendButton));
    ASSERT_EQ(harness.jobs.jobs().size(), 1);
    // A copy, so that it does not depend on the recorder's list, which grows with the next Send.
    const std::optional<OutboxDelivery> typed = harness.jobs.jobs().last().delivery;
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->at, tomorrow);
    ASSERT_EQ(typed->recipients.size(), 2);
    EXPECT_EQ(typed->recipients[0].number, QStringLiteral("447700900001"));
    EXPECT_EQ(typed->recipients[1].number, QStringLiteral("447700900002"));
    // Typed recipients with a later time stand in both places, in the delivery and in the data.
    // With a file, the data's recipients are empty.
    EXPECT_EQ(harness.jobs.jobs().last().data.recipients, QStringLiteral("447700900001,447700900002"));

    // It serves one Send; with a file the file's recipients wait.
    dialog.show();
    EXPECT_FALSE(qobject_cast<QCheckBox *>(dialog.control(Id::LaterBox))->isChecked());
    H::click(dialog.control(Id::FileButton));
    // The tick did not survive the reopening, so it is set again before the time; without it the
    // file's recipients would go with no time.
    H::click(dialog.control(Id::LaterBox));
    time->setDateTime(tomorrow);
    H::click(dialog.control(Id::SendButton));
    ASSERT_EQ(harness.jobs.jobs().size(), 2);
    const std::optional<OutboxDelivery> fromFile = harness.jobs.jobs().last().delivery;
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(fromFile->at, tomorrow);
    ASSERT_EQ(fromFile->recipients.size(), 2);
    EXPECT_EQ(fromFile->recipients[0].number, QStringLiteral("447700900005"));
}
