#pragma once

#include <QString>

#include <memory>
#include <optional>

class CGatewayAccess;

// The message status query of the Clickatell account stored in the registered
// installation's Config.xml, for one run of the status poller. On the first question the
// component is created, given Config.xml's proxy as the account operations give it, and
// signed in; every question is then one query on that session (renewed by the component
// when the gateway ends it). Nothing is logged, and the password goes only to the
// component. Runs on the thread that made it.
class GatewayStatusQuery
{
public:
    struct Answer
    {
        enum class Kind {
            Status,      // the gateway gave the message's status
            NotAnswered, // the gateway answered, but with no status for this id: its refusal,
                         // or a reply that could not be understood
            Unreachable, // no answer can be had: the account cannot sign in, or the gateway
                         // cannot be reached; later questions would fare the same for now
        };
        Kind kind = Kind::Unreachable;
        QString status; // the gateway's three digits, for Status
        QString reason; // why not, otherwise
    };

    GatewayStatusQuery();
    ~GatewayStatusQuery();
    GatewayStatusQuery(const GatewayStatusQuery &) = delete;
    GatewayStatusQuery &operator=(const GatewayStatusQuery &) = delete;

    Answer ask(const QString &messageId);

private:
    // Empty when signed in, or why not.
    QString open();

    std::unique_ptr<CGatewayAccess> m_access;
    std::optional<QString> m_openFailure;
};
