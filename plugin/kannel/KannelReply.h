#pragma once

#include <QByteArray>
#include <QString>

// What Kannel's sendsms answered: "202" with "0: Accepted for delivery" or "3: Queued for
// later delivery" is a message taken; anything else a refusal, whose words are Kannel's.
class KannelReply
{
public:
    static bool accepted(int status, const QByteArray &body);
    // The refusal in one line: Kannel's text (control characters escaped, at most 200
    // characters) and the HTTP status.
    static QString refusal(int status, const QByteArray &body);
};
