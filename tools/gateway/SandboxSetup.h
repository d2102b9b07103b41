#pragma once

#include "tools/gateway/GatewayFault.h"
#include "tools/gateway/GatewayStatusPlan.h"

#include <QString>

class SandboxGateway;

// Reads the sandbox gateway's setup. A setup file has one entry per line ('#' starts a
// comment line):
//   account <user> <password> <api id> <balance>
//   voucher <token> <credits>
//   refuse <number> <error line, e.g. ERR: 114, Cannot route message>
//   fault <fault rule>
// A fault rule is <command>=<kind>, with <command> one of auth, getbalance, token_pay,
// sendmsg, querymsg or *, and <kind> one of reply:<text>, oversized:<bytes>, status:<code>, silent
// or half.
class SandboxSetup
{
public:
    // Applies every entry of the file to the gateway. False with "<file>:<line>: <reason>"
    // in `error` at the first bad entry (entries before it stay applied).
    static bool loadFile(const QString &path, SandboxGateway &gateway, QString *error);
    // Applies one fault rule; false with a reason in `error` when it is malformed.
    static bool applyFault(const QString &rule, SandboxGateway &gateway, QString *error);
    // The status plan of the texts given on the command line: milliseconds until delivery,
    // a pattern of numbers whose messages fail (empty: none) and the status they fail with
    // (a failure code: 5, 6, 7, 9, 10 or 12). False with a reason in `error` when one is
    // malformed.
    static bool readStatusPlan(const QString &deliverAfter, const QString &failNumbers, const QString &failStatus,
                               GatewayStatusPlan *plan, QString *error);
};
