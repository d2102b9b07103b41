#pragma once

#include <QtGlobal>

// LastErrorNumber values of failures the component finds itself. The gateway's own codes
// are below 1000; these never collide with them.
namespace SmsErrors {
constexpr qint32 kConnectFailed = 1001;   // refused, host not found, connection dropped
constexpr qint32 kTimedOut = 1002;        // no complete reply within the time limit
constexpr qint32 kTlsFailed = 1003;       // the peer's certificate or the handshake failed
constexpr qint32 kHttpStatus = 1004;      // a reply with a status other than 2xx
constexpr qint32 kReplyTooLarge = 1005;   // a reply larger than the size cap
constexpr qint32 kMalformedReply = 1006;  // a reply not in the gateway's text forms
constexpr qint32 kAddressRefused = 1007;  // a base address that is not https:// (or http:// to loopback)
constexpr qint32 kProxyFailed = 1008;     // the proxy refused or could not be reached
constexpr qint32 kInvalidArgument = 1009; // a bad argument or property value
} // namespace SmsErrors
