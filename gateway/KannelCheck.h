#pragma once

#include "gateway/KannelSettings.h"
#include "gateway/ProxySettings.h"

#include <QString>

// Whether a Kannel takes a sendsms account, without sending anything: one sendsms request
// with the user and password and no recipient. Kannel answers it "Authorization failed
// for sendsms" (403) when it refuses the user or password, and that a receiver is missing
// when it accepts them. The request travels as the plug-in's do (see KannelTransport),
// within the gateway component's deadline.
class KannelCheck
{
public:
    struct Outcome
    {
        enum class Stage {
            Accepted,       // Kannel took the user and password
            Refused,        // Kannel refused them
            AddressRefused, // the address would carry the password in the clear; nothing was sent
            Unreachable,    // nothing answered at the address, or not in time
            NotSendsms,     // something answered, but not as Kannel's sendsms interface does
        };
        Stage stage = Stage::Unreachable;
        QString reason; // in words, for every stage but Accepted
    };

    // Runs on the calling thread; the proxy is used as the plug-in's InitProxy would.
    static Outcome run(const KannelSettings &settings, const ProxySettings &proxy);
};
