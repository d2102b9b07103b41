/*
 * Gives each client socket a ProxyConnection and collects the targets they report in a record
 * shared with the callers of targets().
 */
#include "tests/support/gateway/ForwardProxy.h"

#include "tests/support/gateway/ProxyConnection.h"
#include "tools/gateway/LoopbackServerThread.h"

#include <mutex>

struct ForwardProxy::Record
{
    std::mutex mutex;
    QList<QByteArray> targets;
};

ForwardProxy::ForwardProxy()
    : m_record(std::make_shared<Record>())
{
    // The handlers hold the record itself, not this object, so it lives as long as the last of
    // them.
    std::shared_ptr<Record> record = m_record;
    m_server = std::make_unique<LoopbackServerThread>([record](QTcpSocket *client) {
        new ProxyConnection(client, [record](const QByteArray &target) {
            std::lock_guard lock(record->mutex);
            record->targets.append(target);
        });
    });
}

ForwardProxy::~ForwardProxy() = default;

bool ForwardProxy::listen()
{
    return m_server->listen(0, nullptr);
}

quint16 ForwardProxy::port() const
{
    return m_server->port();
}

QList<QByteArray> ForwardProxy::targets() const
{
    std::lock_guard lock(m_record->mutex);
    // The copy is made while the lock is held.
    return m_record->targets;
}
