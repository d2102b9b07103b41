#pragma once

#include <QRegularExpression>

// How the sandbox gateway's accepted messages fare, as its message status query tells:
// each is "passed on to the network" (status 003) until `deliverAfterMs` milliseconds
// after it was accepted, then delivered (004), or failed with `failStatus` when its number
// matches `failNumbers` (an empty pattern matches none).
struct GatewayStatusPlan
{
    qint64 deliverAfterMs = 0;
    QRegularExpression failNumbers;
    int failStatus = 7;
};
