/*
 * Drives the real main window for tests. The mouse helpers all end in sendMouse(), which takes
 * client pixels and delivers the event straight to the client area, so its effect can be checked
 * on return. Pictures are opened by queueing a path for the scripted file dialog and running the
 * menu command.
 */
#include "tests/editor/window/WindowHarness.h"

#include "editor/window/ClientArea.h"
#include "editor/window/CommandIds.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// WindowHarness::sending() casts to EditorSending without a check, so this factory must make that
// type.
std::unique_ptr<WindowSending> linkedSending(QWidget *window, const SendDialogs::Seams &seams)
{
    return std::make_unique<EditorSending>(window, seams);
}

} // namespace

WindowHarness::WindowHarness()
    : m_window(std::make_unique<ConverterDialog>(
          ConverterDialog::Seams{&files, &urls, &dialogs, nullptr, nullptr, &linkedSending}))
{
    m_window->show();
}

WindowHarness::~WindowHarness()
{
    // The window goes while the seams it points to still exist, whatever order the members are
    // declared in.
    m_window.reset();
}

void WindowHarness::sendMouse(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    ClientArea *area = m_window->clientArea();
    QMouseEvent event(type, QPointF(client), QPointF(area->mapToGlobal(client)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
}

void WindowHarness::press(QPoint client)
{
    sendMouse(QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton);
}

void WindowHarness::moveTo(QPoint client, bool held)
{
    sendMouse(QEvent::MouseMove, client, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
}

void WindowHarness::release(QPoint client)
{
    // The last argument is the buttons still held after the event, so a release passes none.
    sendMouse(QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
}

void WindowHarness::click(QPoint client)
{
    press(client);
    release(client);
}

quint32 WindowHarness::pixel(QPoint client) const
{
    return m_window->raster().pixel(client.x(), client.y());
}

void WindowHarness::openThroughDialog(const QString &path)
{
    // Queued first, because the command asks for the name while it runs.
    files.queue(path);
    m_window->runCommand(CommandId::OpenImage);
}

QString WindowHarness::writeFixture(const QImage &image, const QString &name)
{
    const QString path = TestEnvironment::makeTempDir(QStringLiteral("picture")) + QLatin1Char('/') + name;
    image.save(path, "BMP");
    return path;
}

int WindowHarness::countOn(const PixelGrid &grid)
{
    int on = 0;
    for (int row = 0; row < grid.height(); ++row)
        for (int col = 0; col < grid.width(); ++col)
            on += grid.isOn(row, col);
    return on;
}

QImage WindowHarness::halfBlack(int width, int height, int splitX)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // With width 80 and splitX 40, columns 0 to 39 turn black and 40 to 79 stay white.
    painter.fillRect(0, 0, splitX, height, Qt::black);
    return image;
}
