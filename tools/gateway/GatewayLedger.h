#pragma once

#include "tools/gateway/GatewayAccount.h"
#include "tools/gateway/GatewayDelivery.h"
#include "tools/gateway/GatewayFault.h"
#include "tools/gateway/GatewayRequest.h"
#include "tools/gateway/GatewayStatusPlan.h"
#include "tools/gateway/HandsetAssembler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

#include <functional>
#include <mutex>
#include <optional>

// The sandbox gateway's state and the meaning of its commands: accounts, sessions,
// vouchers, refused recipients, scripted faults, the request record, the accepted
// messages and the status of each message id it gave out. Thread-safe; observers are called outside the lock.
class GatewayLedger
{
public:
    // What to send back for one request: a scripted fault, or a status and body.
    struct Answer
    {
        std::optional<GatewayFault> fault;
        int status = 200;
        QByteArray body;
    };

    GatewayLedger();

    // Answers a request (a POST to /http/<command>), records it with its reply and reports
    // any message it accepted.
    Answer handle(GatewayRequest request);

    void addAccount(const GatewayAccount &account);
    double balance(const QString &user) const;
    void addVoucher(const QString &token, double credits);
    void refuseRecipient(const QString &number, const QString &errorLine);
    void scriptFault(const QString &command, const GatewayFault &fault);
    void clearFaults();
    void setStatusPlan(const GatewayStatusPlan &plan);
    void setMessageStatus(const QString &messageId, int status);

    QList<GatewayRequest> requests() const;
    void clearRequests();
    QList<GatewayDelivery> deliveries() const;

    void setRequestObserver(std::function<void(const GatewayRequest &)> observer);
    void setDeliveryObserver(std::function<void(const GatewayDelivery &)> observer);

private:
    struct Voucher
    {
        double credits = 0;
        bool used = false;
    };
    struct Content;
    // A message id given out: whose it is, to whom, and when it was accepted.
    struct Issued
    {
        QString user;
        QString number;
        qint64 acceptedMs = 0;
    };

    std::optional<GatewayFault> takeFault(const QString &command);
    Answer answer(const GatewayRequest &request, QList<GatewayDelivery> *accepted);
    QByteArray authenticate(const GatewayRequest &request);
    QByteArray queryBalance(const GatewayRequest &request);
    QByteArray payToken(const GatewayRequest &request);
    QByteArray sendMessage(const GatewayRequest &request, QList<GatewayDelivery> *accepted);
    QByteArray queryMessage(const GatewayRequest &request);
    int statusOf(const QString &messageId, const QString &user) const;
    GatewayAccount *account(const GatewayRequest &request, QByteArray *error);
    QByteArray recipientLine(GatewayAccount *account, const QString &number, int credits);
    void deliver(const Content &content, const GatewayDelivery &base, QList<GatewayDelivery> *accepted);

    mutable std::mutex m_mutex;
    QList<GatewayAccount> m_accounts;
    QHash<QString, QString> m_sessions;        // session id -> user
    QHash<QString, Voucher> m_vouchers;
    QHash<QString, QString> m_refusals;        // number -> error line
    QHash<QString, GatewayFault> m_faults;     // command or "*" -> fault
    QHash<QString, Issued> m_issued;           // message id -> message
    QHash<QString, int> m_statuses;            // message id -> status set for it
    GatewayStatusPlan m_plan;
    QElapsedTimer m_clock;
    HandsetAssembler m_handsets;
    QList<GatewayRequest> m_requests;
    QList<GatewayDelivery> m_deliveries;
    std::function<void(const GatewayRequest &)> m_requestObserver;
    std::function<void(const GatewayDelivery &)> m_deliveryObserver;
};
