/*
 * Joins a server running on its own thread to one shared state object. The server's callback wraps
 * each incoming socket in a connection that answers from that state, while the public setters and
 * getters forward to the same state from the caller's thread. A changed setting therefore applies
 * to requests handled after it, without restarting the server.
 */
#include "tools/kannel/KannelSmscSink.h"

#include "tools/gateway/LoopbackServerThread.h"
#include "tools/kannel/SmscSinkConnection.h"
#include "tools/kannel/SmscSinkState.h"

KannelSmscSink::KannelSmscSink(const QString &user, const QString &password)
    : m_password(password), m_state(std::make_shared<SmscSinkState>(user, password))
{
    // The lambda captures this copy of the pointer, not `this`, so each connection shares
    // ownership of the state.
    std::shared_ptr<SmscSinkState> state = m_state;
    m_server = std::make_unique<LoopbackServerThread>([state](QTcpSocket *socket) {
        // Not leaked: the connection makes itself a child of the socket and is deleted with it.
        new SmscSinkConnection(socket, state);
    });
}

KannelSmscSink::~KannelSmscSink() = default;

bool KannelSmscSink::listen(quint16 port, QString *error)
{
    return m_server->listen(port, error);
}

quint16 KannelSmscSink::port() const
{
    return m_server->port();
}

QString KannelSmscSink::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void KannelSmscSink::setMode(Mode mode)
{
    m_state->setRefusing(mode == Mode::Refuse);
}

void KannelSmscSink::setDeliveryReports(bool reporting, const QStringList &failing)
{
    m_state->setReporting(reporting, failing);
}

void KannelSmscSink::setReplyDelay(int milliseconds)
{
    m_state->setReplyDelay(milliseconds);
}

QList<SmscMessage> KannelSmscSink::messages() const
{
    return m_state->messages();
}

QList<GatewayDelivery> KannelSmscSink::deliveries() const
{
    return m_state->deliveries();
}

void KannelSmscSink::setMessageObserver(std::function<void(const SmscMessage &)> observer)
{
    m_state->setMessageObserver(std::move(observer));
}

void KannelSmscSink::setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer)
{
    m_state->setDeliveryObserver(std::move(observer));
}
