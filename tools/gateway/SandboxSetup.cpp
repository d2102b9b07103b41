/*
 * Turns setup text into calls on the gateway and into a status plan. loadFile() reads line by line
 * and passes each entry to applyEntry(), which hands fault entries on to applyFault(), the same
 * method the command line uses. Each step returns false with a reason, and loadFile() puts the
 * file name and line number in front of it. Every error pointer is written without a null test, so
 * callers must supply one.
 */
#include "tools/gateway/SandboxSetup.h"

#include "tools/gateway/SandboxGateway.h"

#include <QFile>
#include <QRegularExpression>

namespace {

bool parseNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && *value >= 0;
}

bool applyEntry(const QString &line, SandboxGateway &gateway, QString *error)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = line.split(spaces, Qt::SkipEmptyParts);
    // first() needs at least one word; loadFile() ensures that by skipping blank lines.
    const QString &kind = words.first();
    double number = 0;
    // The exact word count means that names and passwords cannot contain spaces. A known kind with
    // a wrong count or a bad number falls through to the general error at the end.
    if (kind == QLatin1String("account") && words.size() == 5 && parseNumber(words[4], &number)) {
        gateway.addAccount({words[1], words[2], words[3], number});
        return true;
    }
    if (kind == QLatin1String("voucher") && words.size() == 3 && parseNumber(words[2], &number)) {
        gateway.addVoucher(words[1], number);
        return true;
    }
    if (kind == QLatin1String("refuse") && words.size() >= 3) {
        // Cut from the line itself, not joined from the words, so the spacing inside the error
        // text survives: "refuse 123 ERR: 114, No  route" yields "ERR: 114, No  route".
        gateway.refuseRecipient(words[1], line.section(spaces, 2, -1, QString::SectionSkipEmpty));
        return true;
    }
    if (kind == QLatin1String("fault") && words.size() >= 2)
        return SandboxSetup::applyFault(line.section(spaces, 1, -1, QString::SectionSkipEmpty), gateway, error);
    *error = QStringLiteral("not an account, voucher, refuse or fault entry");
    return false;
}

} // namespace

bool SandboxSetup::loadFile(const QString &path, SandboxGateway &gateway, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Blank and comment lines are counted too, so the reported number matches the file.
        ++lineNumber;
        // Trimming comes first, so an indented '#' still starts a comment; a '#' later in a line
        // is data.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString reason;
        if (!applyEntry(line, gateway, &reason)) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(reason);
            return false;
        }
    }
    return true;
}

bool SandboxSetup::applyFault(const QString &rule, SandboxGateway &gateway, QString *error)
{
    static const QStringList commands = {QStringLiteral("auth"), QStringLiteral("getbalance"),
                                         QStringLiteral("token_pay"), QStringLiteral("sendmsg"),
                                         QStringLiteral("querymsg"), QStringLiteral("*")};
    const QString command = rule.section(QLatin1Char('='), 0, 0).trimmed();
    // Only the first '=' and the first ':' after it separate fields, so a reply may contain both:
    // "sendmsg=reply:ERR: 1, a=b" gives the kind "reply" and the argument "ERR: 1, a=b".
    const QString kind = rule.section(QLatin1Char('='), 1).section(QLatin1Char(':'), 0, 0).trimmed();
    const QString argument = rule.section(QLatin1Char('='), 1).section(QLatin1Char(':'), 1);
    if (!commands.contains(command)) {
        *error = QStringLiteral("unknown command in fault \"%1\"").arg(rule);
        return false;
    }
    // Starts true because reply, silent and half have no number to check.
    bool ok = true;
    GatewayFault fault;
    if (kind == QLatin1String("reply")) {
        fault = GatewayFault::reply(argument.trimmed().toUtf8());
    } else if (kind == QLatin1String("oversized")) {
        // A missing argument is an empty text, which fails the conversion, so "oversized" alone is
        // refused like "oversized:0".
        fault = GatewayFault::oversized(argument.toLongLong(&ok));
        ok = ok && fault.size > 0;
    } else if (kind == QLatin1String("status")) {
        fault = GatewayFault::httpStatus(argument.toInt(&ok));
        // status:503 passes, while status:99 and status:600 are refused.
        ok = ok && fault.status >= 100 && fault.status <= 599;
    } else if (kind == QLatin1String("silent")) {
        fault = GatewayFault::noAnswer();
    } else if (kind == QLatin1String("half")) {
        fault = GatewayFault::halfReply();
    } else {
        ok = false;
    }
    if (ok)
        gateway.scriptFault(command, fault);
    else
        *error = QStringLiteral("malformed fault \"%1\"").arg(rule);
    return ok;
}

bool SandboxSetup::readStatusPlan(const QString &deliverAfter, const QString &failNumbers, const QString &failStatus,
                                  GatewayStatusPlan *plan, QString *error)
{
    // The error text below repeats these codes; change both together.
    static const QList<int> failures = {5, 6, 7, 9, 10, 12};
    bool ok = false;
    // The plan is filled field by field, so after a false return it may be half written and should
    // be discarded.
    plan->deliverAfterMs = deliverAfter.toLongLong(&ok);
    if (!ok || plan->deliverAfterMs < 0) {
        *error = QStringLiteral("not a number of milliseconds: %1").arg(deliverAfter);
        return false;
    }
    plan->failNumbers.setPattern(failNumbers);
    // This tests the syntax only; an empty pattern is valid and passes.
    if (!plan->failNumbers.isValid()) {
        *error = QStringLiteral("not a pattern of numbers: %1").arg(failNumbers);
        return false;
    }
    plan->failStatus = failStatus.toInt(&ok);
    if (!ok || !failures.contains(plan->failStatus)) {
        *error = QStringLiteral("not a failure status (5, 6, 7, 9, 10 or 12): %1").arg(failStatus);
        return false;
    }
    return true;
}
