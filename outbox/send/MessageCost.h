#pragma once

#include "gateway/PluginMessage.h"

#include <QString>

// What a message costs each recipient before it is sent: the number of SMS it goes out in
// (the gateway charges a credit for each), or why it cannot go at all (an operator logo
// for a network code the logo cannot carry, a picture text the message cannot hold), as
// the plug-in would refuse it.
struct MessageCost
{
    int parts = 0;
    QString refusal; // empty when the message can go

    static MessageCost of(const PluginMessage &message);
    // The same for a message still being written, whose operator logo may not have its
    // network chosen yet: such a logo costs its one SMS and is not refused for that.
    static MessageCost ofDraft(const PluginMessage &message);

    // "N SMS for each of M recipients: T credits".
    QString summary(int recipients) const;
};
