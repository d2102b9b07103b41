#pragma once

#include <QString>
#include <QStringList>

// The gateway's text replies: "OK: <value>", "Credit: <number>", "ID: <id>[ To: <number>]",
// "ID: <id> Status: <code>" and "ERR: <code>, <description>[ To: <number>]".
class CGatewayReply
{
public:
    // The non-empty lines of a reply body, trimmed.
    static QStringList lines(const QByteArray &body);
    // Whether `line` begins with `tag` followed by ':'.
    static bool hasTag(const QString &line, const QString &tag);
    // The text after "<tag>:", trimmed.
    static QString value(const QString &line);
    // The code (1 to 9 ASCII digits) and the description of an "ERR:" line, without a final
    // " To: <number>"; false when the line does not have that form. `line` is one line, as
    // lines() gives them; the time taken grows linearly with its length.
    static bool parseError(const QString &line, qint32 *number, QString *text);
    // The id and, when the line names one, the recipient of an "ID: <id>[ To: <number>]"
    // line (each one word); false for any other line.
    static bool parseId(const QString &line, QString *id, QString *number);
    // The id and the three-digit status of an "ID: <id> Status: <code>" line; false for any
    // other line.
    static bool parseStatus(const QString &line, QString *id, QString *status);
};
