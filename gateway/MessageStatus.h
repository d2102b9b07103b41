#pragma once

#include <QString>

// What the gateway's message status query says of one message it accepted, by the three
// digits of its answer. Only delivery (004), a failure (005, 007, 009, 012), cancelling
// (006) and expiry (010) are final; every other code, known or not, means the gateway has
// not finished with the message.
class MessageStatus
{
public:
    enum class Outcome { Pending, Delivered, Failed, Cancelled, Expired };

    static Outcome outcomeOf(const QString &code);
    // The code and what it means, e.g. "007: the handset could not take it".
    static QString describe(const QString &code);
};
