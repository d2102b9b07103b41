#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class QTcpServer;
class QTcpSocket;

// A TCP server on 127.0.0.1 that runs on a thread of its own. Each accepted connection is
// handed to the handler on that thread; the handler parents whatever it creates to the
// socket, which the server deletes once the peer is gone (or when the server stops).
class LoopbackServerThread
{
public:
    using Handler = std::function<void(QTcpSocket *)>;

    explicit LoopbackServerThread(Handler handler);
    // Stops listening, drops every open connection and ends the thread.
    ~LoopbackServerThread();
    LoopbackServerThread(const LoopbackServerThread &) = delete;
    LoopbackServerThread &operator=(const LoopbackServerThread &) = delete;

    // Listens at `port` (0: any free port); false with a reason in `error` on failure.
    bool listen(quint16 port, QString *error);
    // The port listened on, 0 before a successful listen.
    quint16 port() const { return m_port; }

private:
    void accept();

    Handler m_handler;
    QThread m_thread;
    QObject *m_context = nullptr;
    QTcpServer *m_server = nullptr;
    std::atomic<quint16> m_port{0};
};
