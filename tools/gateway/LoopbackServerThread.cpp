/*
 * Runs a TCP server on its own thread, with blocking calls to start and end it. listen() starts
 * the thread and waits until serve() has published the outcome of binding; serve() then runs an
 * event loop until stop() raises a flag, and stop() waits for the thread to finish.
 */
#include "tools/gateway/LoopbackServerThread.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {
// How often the server thread looks for a request to stop.
constexpr int kStopPollMs = 10;
}

LoopbackServerThread::LoopbackServerThread(Handler handler)
    : m_handler(std::move(handler))
{
}

LoopbackServerThread::~LoopbackServerThread()
{
    stop();
}

bool LoopbackServerThread::listen(quint16 port, QString *error)
{
    if (m_thread) {
        if (error)
            *error = QStringLiteral("already listening");
        return false;
    }
    m_thread.reset(QThread::create([this, port] { serve(port); }));
    m_thread->setObjectName(QStringLiteral("LoopbackServer"));
    m_thread->start();
    std::unique_lock lock(m_mutex);
    // The condition also covers a notification sent before this wait began, and spurious wake-ups.
    m_started.wait(lock, [this] { return m_ready; });
    // A bound server has a nonzero port, so 0 is the sign of failure.
    if (m_port != 0)
        return true;
    if (error)
        *error = m_error;
    lock.unlock();
    stop();
    return false;
}

void LoopbackServerThread::serve(quint16 port)
{
    // A local object, so it is made and destroyed on this thread; the sockets are its children and
    // go with it.
    QTcpServer server;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            m_handler(socket);
        }
    });
    const bool listening = server.listen(QHostAddress::LocalHost, port);
    {
        std::lock_guard lock(m_mutex);
        m_error = listening ? QString() : server.errorString();
        m_port = listening ? server.serverPort() : 0;
        m_ready = true;
    }
    m_started.notify_all();
    if (!listening)
        return;
    QEventLoop loop;
    QTimer poll;
    // Polling lets stop() end the loop without touching a Qt object of this thread. A flag raised
    // before exec() begins is still seen at the first tick.
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (m_stopping)
            loop.quit();
    });
    poll.start(kStopPollMs);
    loop.exec();
}

void LoopbackServerThread::stop()
{
    if (!m_thread)
        return;
    m_stopping = true;
    m_thread->wait();
    m_thread.reset();
}
