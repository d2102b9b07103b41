#pragma once

#include "tools/gateway/GatewayFault.h"

#include <QString>

class SandboxGateway;

// Reads the sandbox gateway's setup. A setup file has one entry per line ('#' starts a
// comment line):
//   account <user> <password> <api id> <balance>
//   voucher <token> <credits>
//   refuse <number> <error line, e.g. ERR: 114, Cannot route message>
//   fault <fault rule>
// A fault rule is <command>=<kind>, with <command> one of auth, getbalance, token_pay,
// sendmsg or *, and <kind> one of reply:<text>, oversized:<bytes>, status:<code>, silent
// or half.
class SandboxSetup
{
public:
    // Applies every entry of the file to the gateway. False with "<file>:<line>: <reason>"
    // in `error` at the first bad entry (entries before it stay applied).
    static bool loadFile(const QString &path, SandboxGateway &gateway, QString *error);
    // Applies one fault rule; false with a reason in `error` when it is malformed.
    static bool applyFault(const QString &rule, SandboxGateway &gateway, QString *error);
};
