// CMsgBoxDlg::Show through the responder seam: what reaches the responder, how answers map
// to 1 and 2, and that boxes asked for from worker threads appear on the window thread one
// after the other.

#include "shared/msgbox/MsgBoxDlg.h"

#include "tests/support/RecordingResponder.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 10000;

// Runs Show on its own thread and keeps the answer.
class ShowThread
{
public:
    ShowThread(CMsgBoxDlg &box, const QString &message)
        : m_thread(QThread::create([this, &box, message] {
            m_answer = box.Show(QStringLiteral("Vantiro Send Message Manager"), QStringLiteral("Sent"),
                                message, 150, 100);
            m_done = true;
        }))
    {
        m_thread->start();
    }
    ~ShowThread() { m_thread->wait(); }

    bool done() const { return m_done; }
    int answer() const { return m_answer; }
    QThread *thread() const { return m_thread.get(); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<int> m_answer{0};
    std::unique_ptr<QThread> m_thread;
};

} // namespace

TEST(MsgBoxDlgTest, ShowHandsAllFiveValuesToTheResponder)
{
    RecordingResponder responder;
    QWidget owner;
    CMsgBoxDlg box(&owner, MsgBoxLayout::Wizard);
    box.Show(QStringLiteral("Clickatell Configuration Wizard"), QStringLiteral("Missing Setting"),
             QStringLiteral("Configure now?"), 152, 104);
    box.Show(QStringLiteral("Second"), QStringLiteral("H2"), QStringLiteral("M2"), 150, 101);

    const QList<RecordingResponder::Call> calls = responder.calls();
    ASSERT_EQ(calls.size(), 2);
    const MsgBoxRequest &first = calls[0].request;
    EXPECT_EQ(first.title, QStringLiteral("Clickatell Configuration Wizard"));
    EXPECT_EQ(first.heading, QStringLiteral("Missing Setting"));
    EXPECT_EQ(first.message, QStringLiteral("Configure now?"));
    EXPECT_EQ(first.buttons, 152);
    EXPECT_EQ(first.picture, 104);
    EXPECT_EQ(first.layout, MsgBoxLayout::Wizard);
    EXPECT_EQ(calls[0].owner, &owner);
    EXPECT_EQ(calls[0].thread, QThread::currentThread());
    // Each Show replaces every value.
    EXPECT_EQ(calls[1].request.title, QStringLiteral("Second"));
    EXPECT_EQ(calls[1].request.buttons, 150);
    EXPECT_EQ(calls[1].request.picture, 101);
}

TEST(MsgBoxDlgTest, OnlyTheFirstButtonAnswersOne)
{
    RecordingResponder responder;
    CMsgBoxDlg box;
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {0, 2}, {-1, 2}, {7, 2}};
    for (const auto &[given, shown] : cases) {
        responder.setAnswers({given});
        EXPECT_EQ(box.Show(QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("M"), 152, 103), shown)
            << given;
    }
}

TEST(MsgBoxDlgTest, WorkerThreadsAreAnsweredOnTheWindowThreadOneAfterTheOther)
{
    RecordingResponder responder;
    responder.setHoldMs(60); // each box stays open a while, its events running
    responder.setAnswers({1, 2});
    CMsgBoxDlg box;
    ShowThread first(box, QStringLiteral("first"));
    ShowThread second(box, QStringLiteral("second"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.done() && second.done(); }, kWaitMs));

    const QList<RecordingResponder::Call> calls = responder.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(responder.maxConcurrent(), 1);
    for (const RecordingResponder::Call &call : calls)
        EXPECT_EQ(call.thread, QCoreApplication::instance()->thread());
    // Whoever came first got the first answer.
    const bool firstWasFirst = calls[0].request.message == QStringLiteral("first");
    EXPECT_EQ(first.answer(), firstWasFirst ? 1 : 2);
    EXPECT_EQ(second.answer(), firstWasFirst ? 2 : 1);
}

TEST(MsgBoxDlgTest, WindowThreadWaitsItsTurnBehindAWorkersBox)
{
    RecordingResponder responder;
    responder.setHoldMs(80);
    CMsgBoxDlg box;
    ShowThread worker(box, QStringLiteral("from worker"));
    // The window thread is busy while the worker asks; then it asks for the same box.
    QThread::msleep(50);
    const int answer = box.Show(QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("from window"), 150, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.done(); }, kWaitMs));

    EXPECT_EQ(answer, 1);
    EXPECT_EQ(worker.answer(), 1);
    EXPECT_EQ(responder.calls().size(), 2);
    EXPECT_EQ(responder.maxConcurrent(), 1);
}

TEST(MsgBoxDlgTest, AskingFromInsideTheOpenBoxAnswersTwoAtOnce)
{
    RecordingResponder responder;
    responder.setHoldMs(100);
    CMsgBoxDlg box;
    std::atomic<int> nestedAnswer{0};
    QTimer poll;
    // Runs on the window thread inside the worker's open box, as a timer of a window would.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (nestedAnswer == 0 && responder.calls().size() == 1)
            nestedAnswer = box.Show(QStringLiteral("T"), QStringLiteral("H"), QStringLiteral("nested"), 150, 100);
    });
    poll.start(5);
    ShowThread worker(box, QStringLiteral("from worker"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.done() && nestedAnswer != 0; }, kWaitMs));

    EXPECT_EQ(nestedAnswer, 2);
    EXPECT_EQ(worker.answer(), 1);
    EXPECT_EQ(responder.calls().size(), 1);
}

// The window thread has stopped handling events (it waits in a plain loop, as at the end of
// the program): a worker's box cannot appear, and the worker must not wait for it for ever.
TEST(MsgBoxDlgTest, WorkersGiveUpOnceTheWindowThreadNoLongerAnswersThem)
{
    RecordingResponder responder;
    CMsgBoxDlg box;
    ShowThread waiting(box, QStringLiteral("asked before"));
    QThread::msleep(30);
    CMsgBoxDlg::setWorkersAnswered(false);
    const bool gaveUp = waiting.thread()->wait(kWaitMs);
    ShowThread late(box, QStringLiteral("asked after"));
    const bool lateReturned = late.thread()->wait(kWaitMs);
    // The request posted before it gave up is dropped when the events run again.
    QCoreApplication::processEvents();
    CMsgBoxDlg::setWorkersAnswered(true);

    ASSERT_TRUE(gaveUp);
    ASSERT_TRUE(lateReturned);
    EXPECT_EQ(waiting.answer(), 2);
    EXPECT_EQ(late.answer(), 2);
    EXPECT_TRUE(responder.calls().isEmpty());
}

TEST(MsgBoxDlgTest, AWorkerWaitingForItsTurnGivesUpToo)
{
    RecordingResponder responder;
    responder.setHoldMs(200);
    CMsgBoxDlg box;
    ShowThread first(box, QStringLiteral("first"));
    // The first box opens and holds; the second worker waits for its turn behind it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return responder.calls().size() == 1; }, kWaitMs));
    ShowThread second(box, QStringLiteral("second"));
    CMsgBoxDlg::setWorkersAnswered(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.done() && second.done(); }, kWaitMs));
    CMsgBoxDlg::setWorkersAnswered(true);

    // The open box stayed until it was closed; the waiting one never appeared.
    EXPECT_EQ(first.answer(), 1);
    EXPECT_EQ(second.answer(), 2);
    EXPECT_EQ(responder.calls().size(), 1);
}
