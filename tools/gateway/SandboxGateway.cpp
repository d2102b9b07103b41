/*
 * Joins a shared ledger, which holds the sandbox's accounts, faults and records, to a server
 * thread that creates a connection object for each socket. Callers configure and inspect the
 * ledger through this class while the connections use the same ledger from the server thread.
 * Nothing is served until listen() succeeds, so setup can be done before it.
 */
#include "tools/gateway/SandboxGateway.h"

#include "tools/gateway/GatewayConnection.h"
#include "tools/gateway/GatewayLedger.h"
#include "tools/gateway/LoopbackServerThread.h"

SandboxGateway::SandboxGateway()
    : m_ledger(std::make_shared<GatewayLedger>())
{
    // The handler captures its own shared pointer rather than `this`, so the ledger lives as long
    // as the handler does.
    std::shared_ptr<GatewayLedger> ledger = m_ledger;
    m_server = std::make_unique<LoopbackServerThread>([ledger](QTcpSocket *socket) {
        // Under the handler contract of LoopbackServerThread the socket owns what is created here,
        // so no pointer is kept.
        new GatewayConnection(socket, ledger);
    });
}

// Defined here because unique_ptr needs the complete server type to delete it. m_server is
// declared last and so destroyed first: the thread has ended before this object lets go of the
// ledger.
SandboxGateway::~SandboxGateway() = default;

bool SandboxGateway::listen(quint16 port, QString *error)
{
    // Blocks until the server thread has reported whether it could bind.
    return m_server->listen(port, error);
}

quint16 SandboxGateway::port() const
{
    return m_server->port();
}

QString SandboxGateway::baseUrl() const
{
    // Ask for this after a successful listen(); before that the port is 0.
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void SandboxGateway::addAccount(const GatewayAccount &account)
{
    m_ledger->addAccount(account);
}

double SandboxGateway::balance(const QString &user) const
{
    return m_ledger->balance(user);
}

void SandboxGateway::addVoucher(const QString &token, double credits)
{
    m_ledger->addVoucher(token, credits);
}

void SandboxGateway::refuseRecipient(const QString &number, const QString &errorLine)
{
    m_ledger->refuseRecipient(number, errorLine);
}

void SandboxGateway::setStatusPlan(const GatewayStatusPlan &plan)
{
    m_ledger->setStatusPlan(plan);
}

void SandboxGateway::setMessageStatus(const QString &messageId, int status)
{
    m_ledger->setMessageStatus(messageId, status);
}

void SandboxGateway::scriptFault(const QString &command, const GatewayFault &fault)
{
    m_ledger->scriptFault(command, fault);
}

void SandboxGateway::clearFaults()
{
    m_ledger->clearFaults();
}

QList<GatewayRequest> SandboxGateway::requests() const
{
    return m_ledger->requests();
}

// Keeps the order of the ledger and compares names exactly; "*" is no wildcard here, unlike in
// scriptFault().
QList<GatewayRequest> SandboxGateway::requests(const QString &command) const
{
    QList<GatewayRequest> matching;
    for (const GatewayRequest &request : m_ledger->requests())
        if (request.command == command)
            matching.append(request);
    return matching;
}

void SandboxGateway::clearRequests()
{
    m_ledger->clearRequests();
}

QList<GatewayDelivery> SandboxGateway::deliveries() const
{
    return m_ledger->deliveries();
}

void SandboxGateway::setRequestObserver(std::function<void(const GatewayRequest &)> observer)
{
    m_ledger->setRequestObserver(std::move(observer));
}

void SandboxGateway::setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer)
{
    m_ledger->setDeliveryObserver(std::move(observer));
}
