#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThread;
class QTcpSocket;

// A TCP server on 127.0.0.1 that runs on a thread of its own. Each accepted connection is
// handed to the handler on that thread; the handler parents whatever it creates to the
// socket, which the server deletes once the peer is gone (or when the server stops). Every
// Qt object of the server is made, used and destroyed on that thread alone; other threads
// only meet it through a standard mutex and an atomic flag.
class LoopbackServerThread
{
public:
    using Handler = std::function<void(QTcpSocket *)>;

    explicit LoopbackServerThread(Handler handler);
    // Stops listening, drops every open connection and ends the thread.
    ~LoopbackServerThread();
    LoopbackServerThread(const LoopbackServerThread &) = delete;
    LoopbackServerThread &operator=(const LoopbackServerThread &) = delete;

    // Starts the thread listening at `port` (0: any free port); false with a reason in
    // `error` when the port cannot be bound or the server is already listening.
    bool listen(quint16 port, QString *error);
    // The port listened on, 0 before a successful listen.
    quint16 port() const { return m_port; }

private:
    void serve(quint16 port);
    void stop();

    Handler m_handler;
    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_started;
    bool m_ready = false;
    QString m_error;
    std::atomic<bool> m_stopping{false};
    std::atomic<quint16> m_port{0};
};
