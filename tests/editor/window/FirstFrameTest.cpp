// The editor's first frame with its start-up font work, pictures and raster made on threads
// beside the main thread is the same, pixel for pixel, as with all of it on the main thread. Each start is a process
// of its own: fonts, once loaded, stay for the life of the process.

#include "tests/support/TestEnvironment.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QImage firstFrame(const QString &mode, const QString &dir)
{
    const QString path = dir + QStringLiteral("/") + mode + QStringLiteral(".png");
    QProcess grab;
    grab.start(QStringLiteral(FIRST_FRAME_GRAB), {mode, path});
    if (!grab.waitForFinished(60000) || grab.exitStatus() != QProcess::NormalExit || grab.exitCode() != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(FirstFrameTest, FontWorkOnThreadsLeavesTheFirstFrameAsItWas)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("frames"));
    const QImage plain = firstFrame(QStringLiteral("plain"), dir);
    const QImage threaded = firstFrame(QStringLiteral("threaded"), dir);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(threaded.isNull());
    ASSERT_EQ(threaded.size(), plain.size());
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            differing += plain.pixel(x, y) != threaded.pixel(x, y);
    EXPECT_EQ(differing, 0);
}
