#pragma once

#include "tools/gateway/GatewayAccount.h"
#include "tools/gateway/GatewayDelivery.h"
#include "tools/gateway/GatewayFault.h"
#include "tools/gateway/GatewayRequest.h"
#include "tools/gateway/GatewayStatusPlan.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class GatewayLedger;
class LoopbackServerThread;

// A sandbox of the SMS gateway's legacy HTTP API on 127.0.0.1: POST <baseUrl>/http/auth,
// /http/getbalance, /http/token_pay, /http/sendmsg and /http/querymsg with form fields,
// answered in the gateway's text forms ("OK: <session>", "Credit: 12.5", "ID: <id>" or, for
// several recipients, one "ID: <id> To: <number>" / "ERR: <code>, <text> To: <number>" line
// each, "ID: <id> Status: <3 digits>", "ERR: <code>, <description>"). The message status
// query knows every id the gateway gave out, to the account that paid for it only.
//
// The server runs on a thread of its own, so a caller may block in a synchronous request on
// any thread, the one that owns this object included. Every member is thread-safe.
class SandboxGateway
{
public:
    SandboxGateway();
    ~SandboxGateway();
    SandboxGateway(const SandboxGateway &) = delete;
    SandboxGateway &operator=(const SandboxGateway &) = delete;

    // Starts listening on 127.0.0.1 at `port` (0: any free port). False with a reason in
    // `error` when the port cannot be bound.
    bool listen(quint16 port = 0, QString *error = nullptr);
    quint16 port() const;
    // "http://127.0.0.1:<port>": the base address to give the SMS component.
    QString baseUrl() const;

    void addAccount(const GatewayAccount &account);
    // The account's credits now; 0 for an unknown user.
    double balance(const QString &user) const;
    // A voucher token worth `credits`; it can be paid once.
    void addVoucher(const QString &token, double credits);
    // Messages to `number` are refused with `errorLine` (e.g. "ERR: 114, Cannot route
    // message") while the other recipients of the same request are served.
    void refuseRecipient(const QString &number, const QString &errorLine);

    // How accepted messages fare from now on (by default each is delivered at once), and
    // the status one message id answers with whatever the plan says.
    void setStatusPlan(const GatewayStatusPlan &plan);
    void setMessageStatus(const QString &messageId, int status);

    // Scripts a fault for `command` ("auth", "getbalance", "token_pay", "sendmsg",
    // "querymsg"; "*" for any). A command-specific fault wins over "*"; a later fault replaces an earlier one.
    void scriptFault(const QString &command, const GatewayFault &fault);
    void clearFaults();

    // Every request received so far, in arrival order (also unknown paths and faulted ones).
    QList<GatewayRequest> requests() const;
    QList<GatewayRequest> requests(const QString &command) const;
    void clearRequests();
    // Every message accepted so far, in acceptance order.
    QList<GatewayDelivery> deliveries() const;

    // Observers called on the server thread for each recorded request and each accepted
    // message (the sandbox executable prints them).
    void setRequestObserver(std::function<void(const GatewayRequest &)> observer);
    void setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer);

private:
    std::shared_ptr<GatewayLedger> m_ledger;
    std::unique_ptr<LoopbackServerThread> m_server;
};
