#pragma once

#include "messaging/RecipientFile.h"

#include <QDateTime>
#include <QList>

// How a message goes when the outbox carries it out rather than one call to all the typed
// recipients: to the recipients of a file, one call each at the gateway's rate, and or at a
// later time.
struct OutboxDelivery
{
    QList<RecipientFile::Recipient> recipients;
    QDateTime at; // invalid: at once
};
