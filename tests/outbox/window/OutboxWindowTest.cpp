// The Outbox window over a real outbox file: what its rows say, its filter, and which
// rows it lets the user send again or cancel.

#include "outbox/Outbox.h"
#include "outbox/window/OutboxWindow.h"
#include "tests/outbox/window/SampleOutbox.h"
#include "shared/msgbox/MsgBoxCodes.h"
#include "tests/support/RecordingResponder.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Reads through the model, so row numbers are those shown under the current filter.
QString cell(const OutboxWindow &window, int row, int column)
{
    return window.model().index(row, column).data().toString();
}

QPushButton *button(const OutboxWindow &window, int id)
{
    // The cast gives null when the control with this id is not a push button, and the callers use
    // the result unchecked.
    return qobject_cast<QPushButton *>(window.control(id));
}

} // namespace

TEST(OutboxWindowTest, ShowsOneRowPerRecipientWithItsRolledUpState)
{
    SampleOutbox sample;
    OutboxWindow window(sample.path);
    // The constructor leaves the file alone; show() is what opens and reads it.
    EXPECT_FALSE(window.isOpen());
    window.show();
    ASSERT_TRUE(window.isOpen()) << window.statusText().toStdString();

    // Rows follow the order in which the recipients were added. One bad part decides the row: the
    // second recipient has an accepted and a refused part and shows as failed, with the refused
    // part's error. The third has an accepted part and one planted as submitting, which is read
    // back as unknown.
    const struct
    {
        QString recipient;
        QString state;
        QString error;
    } expected[] = {
        {QStringLiteral("447700900001"), QStringLiteral("delivered"), QString()},
        {QStringLiteral("Ana (447700900002)"), QStringLiteral("failed"), QStringLiteral("ERR: 114, Cannot route message")},
        {QStringLiteral("447700900003"), QStringLiteral("unknown \u2014 check before resending"),
         QStringLiteral("The sender stopped while the gateway had it; check before resending")},
        {QStringLiteral("447700900004"), QStringLiteral("queued"), QString()},
    };
    // The file holds eight parts, two for each recipient, yet the table has one row per recipient.
    ASSERT_EQ(window.model().rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(window, row, OutboxTableModel::MessageColumn),
                  QStringLiteral("#%1 Picture: Happy birthday").arg(sample.messageId));
        // A recipient with a name shows it before the number in brackets; one without a name shows
        // the bare number.
        EXPECT_EQ(cell(window, row, OutboxTableModel::RecipientColumn), expected[row].recipient);
        EXPECT_EQ(cell(window, row, OutboxTableModel::StateColumn), expected[row].state);
        EXPECT_EQ(cell(window, row, OutboxTableModel::ErrorColumn), expected[row].error);
        EXPECT_FALSE(cell(window, row, OutboxTableModel::TimeColumn).isEmpty());
    }
    // Each part's own state is at hand over the rolled-up one.
    EXPECT_EQ(window.model().index(2, OutboxTableModel::StateColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("part 1 of 2: accepted\npart 2 of 2: unknown \u2014 check before resending"));
}

TEST(OutboxWindowTest, AQueuedMessageThatWaitsShowsItsTime)
{
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    // Stored in UTC and a day ahead, so the message is still waiting when the window reads it; the
    // Time column is expected in local time.
    const QDateTime at = QDateTime::currentDateTimeUtc().addDays(1);
    {
        // The inner scope closes this connection before the window opens the same file.
        Outbox outbox(path);
        QString error;
        ASSERT_TRUE(outbox.open(&error)) << error.toStdString();
        OutboxEntry message;
        // Kind 3 is labelled Text in the Message column, while the sample's kind 2 is labelled
        // Picture.
        message.kind = 3;
        message.payload = QStringLiteral("See you at the station at nine, the platform by the clock");
        message.scheduled = at;
        message.recipients.append({0, QStringLiteral("447700900001"), QString(), {}});
        // The 1 is the number of parts for each recipient; the sample passes 2.
        ASSERT_TRUE(outbox.add(message, 1, &error)) << error.toStdString();
    }
    OutboxWindow window(path);
    window.show();
    ASSERT_EQ(window.model().rowCount(), 1);
    // The first message in a new file has id 1. The long text is cut after "nine," and the
    // ellipsis follows without a space.
    EXPECT_EQ(cell(window, 0, OutboxTableModel::MessageColumn),
              QStringLiteral("#1 Text: See you at the station at nine,\u2026"));
    EXPECT_EQ(cell(window, 0, OutboxTableModel::TimeColumn),
              QStringLiteral("at ") + at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

TEST(OutboxWindowTest, FilterShowsOnlyRowsWhoseRolledUpStateMatches)
{
    SampleOutbox sample;
    OutboxWindow window(sample.path);
    window.show();
    // Stops here on a missing or different control, since the loop below uses the pointer.
    auto *filter = qobject_cast<QComboBox *>(window.control(OutboxWindow::kFilterId));
    ASSERT_NE(filter, nullptr);
    // "accepted" and "delivered" each have parts of the failed and unknown recipients, yet
    // only recipients whose own state is the one chosen are shown.
    const struct
    {
        QString choice;
        QList<QString> recipients;
    } cases[] = {
        {QStringLiteral("delivered"), {QStringLiteral("447700900001")}},
        {QStringLiteral("failed"), {QStringLiteral("Ana (447700900002)")}},
        {QStringLiteral("unknown"), {QStringLiteral("447700900003")}},
        {QStringLiteral("accepted"), {}},
        {QStringLiteral("All"),
         {QStringLiteral("447700900001"), QStringLiteral("Ana (447700900002)"), QStringLiteral("447700900003"),
          QStringLiteral("447700900004")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        // The index change filters the model before the call returns, so the rows can be read at
        // once. The choice is the short word "unknown", although the cell shows a longer text.
        filter->setCurrentIndex(filter->findText(c.choice));
        QList<QString> shown;
        for (int row = 0; row < window.model().rowCount(); ++row)
            shown.append(cell(window, row, OutboxTableModel::RecipientColumn));
        // The cases share one window, so each choice has to replace the one before. "accepted"
        // empties the table, and "All" after it must bring back the four rows, the queued one
        // included.
        EXPECT_EQ(shown, c.recipients);
    }
}

TEST(OutboxWindowTest, ResendAndCancelAreOfferedOnlyForTheirStates)
{
    SampleOutbox sample;
    OutboxWindow window(sample.path);
    window.show();
    // The states are listed in row order, so states[row] describes the row being selected.
    const QList<PartState> states = SampleOutbox::shownStates();
    for (int row = 0; row < states.size(); ++row) {
        SCOPED_TRACE(row);
        window.selectRow(row);
        // Delivered offers neither button, failed and unknown offer Resend, and queued offers
        // Cancel. No state offers both.
        const bool resendable = states[row] == PartState::Failed || states[row] == PartState::Unknown;
        EXPECT_EQ(button(window, OutboxWindow::kResendId)->isEnabled(), resendable);
        EXPECT_EQ(button(window, OutboxWindow::kCancelId)->isEnabled(), states[row] == PartState::Queued);
    }
    // Row -1 clears the selection, and with no row chosen there is nothing for either button to
    // act on.
    window.selectRow(-1);
    EXPECT_FALSE(button(window, OutboxWindow::kResendId)->isEnabled());
    EXPECT_FALSE(button(window, OutboxWindow::kCancelId)->isEnabled());
}

TEST(OutboxWindowTest, ResendAndCancelChangeOnlyTheSelectedRecipientInTheFile)
{
    // Answers the message boxes in the user's place and records what they asked. It is declared
    // before the window and so outlives it.
    RecordingResponder responder;
    SampleOutbox sample;
    OutboxWindow window(sample.path);
    window.show();

    window.selectRow(1); // failed
    button(window, OutboxWindow::kResendId)->click();
    // partState() reads the file through a connection of its own, so these checks see what was
    // written and not what the window holds in memory. Only the refused part goes back to the
    // queue; the accepted one must not be sent twice.
    EXPECT_EQ(sample.partState(1, 0), PartState::Accepted);
    EXPECT_EQ(sample.partState(1, 1), PartState::Queued);
    // The unknown recipient was not asked for and stays unknown.
    EXPECT_EQ(sample.partState(2, 1), PartState::Unknown);
    // One accepted and one queued part roll up to queued, so the row that offered Resend now
    // offers Cancel.
    EXPECT_EQ(cell(window, 1, OutboxTableModel::StateColumn), QStringLiteral("queued"));
    EXPECT_TRUE(button(window, OutboxWindow::kCancelId)->isEnabled()) << "the row stays selected";

    // An unknown one goes again only after a yes to the warning.
    window.selectRow(2);
    // The answers are used in order: the first click gets Second, which declines and leaves the
    // part unknown; the next gets First, which confirms and queues it.
    responder.setAnswers({MsgBoxAnswer::Second, MsgBoxAnswer::First});
    button(window, OutboxWindow::kResendId)->click();
    EXPECT_EQ(sample.partState(2, 1), PartState::Unknown);
    button(window, OutboxWindow::kResendId)->click();
    EXPECT_EQ(sample.partState(2, 1), PartState::Queued);
    // Both recorded calls come from the unknown row, one for each click. The resend of the failed
    // row above added none.
    ASSERT_EQ(responder.calls().size(), 2) << "the failed one was resent without a question";
    EXPECT_TRUE(responder.calls().first().request.message.contains(QStringLiteral("Check before resending")));

    window.selectRow(3); // queued
    button(window, OutboxWindow::kCancelId)->click();
    // Cancelling a recipient takes both of its queued parts, while the queued part of row 1 stays
    // as it was.
    EXPECT_EQ(sample.partState(3, 0), PartState::Cancelled);
    EXPECT_EQ(sample.partState(3, 1), PartState::Cancelled);
    EXPECT_EQ(sample.partState(1, 1), PartState::Queued);
    EXPECT_EQ(cell(window, 3, OutboxTableModel::StateColumn), QStringLiteral("cancelled"));
    EXPECT_FALSE(button(window, OutboxWindow::kCancelId)->isEnabled());
}

TEST(OutboxWindowTest, TimerAndRefreshShowWhatAnotherProcessSent)
{
    // Both ways of reading again start from a fresh sample and must end with the same row text.
    for (const bool byTimer : {true, false}) {
        SCOPED_TRACE(byTimer ? "timer" : "Refresh");
        SampleOutbox sample;
        OutboxWindow window(sample.path);
        window.show();
        ASSERT_EQ(cell(window, 3, OutboxTableModel::StateColumn), QStringLiteral("queued"));
        // Brings the window up to date before the other process writes, so the later call has to
        // notice that write and cannot pass merely by being the first check.
        window.refreshIfChanged();

        QProcess claimer;
        // A real second process changes the file, so the window cannot learn of it through
        // anything held in this one.
        claimer.start(QStringLiteral(OUTBOX_CLAIMER), {sample.path});
        ASSERT_TRUE(claimer.waitForFinished(30000));
        ASSERT_EQ(claimer.exitCode(), 0) << claimer.readAllStandardError().toStdString();
        // waitForFinished() blocks without running the event loop, so no timer can fire meanwhile
        // and the old text must still be there.
        EXPECT_EQ(cell(window, 3, OutboxTableModel::StateColumn), QStringLiteral("queued")) << "read only when asked";

        if (byTimer)
            window.refreshIfChanged();
        else
            button(window, OutboxWindow::kRefreshId)->click();
        EXPECT_EQ(cell(window, 3, OutboxTableModel::StateColumn), QStringLiteral("accepted"));
    }
}

TEST(OutboxWindowTest, AnOutboxThatCannotBeOpenedIsReportedAndOffersNothing)
{
    // A folder where the file should be.
    const QString path = TestEnvironment::makeTempDir() + QStringLiteral("/outbox.sqlite");
    // SQLite cannot open a folder as a database, so the open fails whatever rights the user
    // running the test has.
    ASSERT_TRUE(QDir().mkpath(path));
    OutboxWindow window(path);
    window.show();
    EXPECT_FALSE(window.isOpen());
    // The reason shown has to name the path, so that the user can tell which file is meant.
    EXPECT_TRUE(window.statusText().contains(path)) << window.statusText().toStdString();
    EXPECT_EQ(window.model().rowCount(), 0);
    EXPECT_FALSE(button(window, OutboxWindow::kResendId)->isEnabled());
    EXPECT_FALSE(button(window, OutboxWindow::kCancelId)->isEnabled());

    // Once the folder is out of the way, the next read opens a new outbox and the reason goes.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // The call the timer test uses for changes also tries again to open a file that could not be
    // opened before.
    window.refreshIfChanged();
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(window.statusText(), QString());
}
