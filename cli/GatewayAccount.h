#pragma once

#include "gateway/GatewayAccountData.h"

#include <QString>

// The gateway account of the registered installation for the command line: the account
// check of the gateway part (no log, Config.xml only read), worded for a terminal.
class GatewayAccount
{
public:
    struct Balance
    {
        QString credits; // the gateway's figure, e.g. "12.5"; empty when the check failed
        QString error;   // why the check failed; empty when it succeeded
    };

    // Signs in with the account and asks for its balance. Runs on the calling thread,
    // beginning and ending its use of the object services.
    static Balance check(const GatewayAccountData &account);
};
