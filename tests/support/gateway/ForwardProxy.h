#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class LoopbackServerThread;

// A forward HTTP proxy on 127.0.0.1 for tests: it takes absolute-form requests
// ("POST http://127.0.0.1:<port>/http/auth HTTP/1.1"), passes each to its loopback origin
// server and relays the answer. Only loopback origins are served (anything else gets 403);
// CONNECT is refused with 405. Runs on its own thread; every member is thread-safe.
class ForwardProxy
{
public:
    ForwardProxy();
    ~ForwardProxy();
    ForwardProxy(const ForwardProxy &) = delete;
    ForwardProxy &operator=(const ForwardProxy &) = delete;

    // Listens on a free loopback port; false when that fails.
    bool listen();
    quint16 port() const;
    // The request targets seen so far, e.g. "http://127.0.0.1:4711/http/auth".
    QList<QByteArray> targets() const;

private:
    struct Record;
    std::shared_ptr<Record> m_record;
    std::unique_ptr<LoopbackServerThread> m_server;
};
