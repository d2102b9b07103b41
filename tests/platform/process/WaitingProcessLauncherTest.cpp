#include "platform/process/WaitingProcessLauncher.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

TEST(WaitingProcessLauncherTest, ReturnsOnceTheProgramHasEnded)
{
    const QString mark = TestEnvironment::makeTempDir() + QStringLiteral("/ran");
    WaitingProcessLauncher launcher;
    EXPECT_TRUE(launcher.runAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch \"$0\""), mark}));
    EXPECT_TRUE(QFile::exists(mark));
}

TEST(WaitingProcessLauncherTest, AProgramThatCannotBeStartedIsReportedAtOnce)
{
    WaitingProcessLauncher launcher;
    EXPECT_FALSE(launcher.runAndWait(TestEnvironment::makeTempDir() + QStringLiteral("/missing"), {}));
}

TEST(WaitingProcessLauncherTest, WhileWaitingTheWindowThreadKeepsServingEvents)
{
    // The program runs until a file appears (or gives up after about two seconds); only a
    // timer of ours creates that file, so a wait that blocked the thread would not see it.
    const QString release = TestEnvironment::makeTempDir() + QStringLiteral("/release");
    bool timerRan = false;
    QTimer::singleShot(20, [&] {
        timerRan = true;
        QFile file(release);
        file.open(QIODevice::WriteOnly);
    });
    WaitingProcessLauncher launcher;

    EXPECT_TRUE(launcher.runAndWait(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("i=0; while [ ! -e \"$0\" ] && [ $i -lt 200 ]; do sleep 0.01; i=$((i+1)); done; [ -e \"$0\" ]"),
         release}));

    EXPECT_TRUE(timerRan);
}
