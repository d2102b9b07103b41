#pragma once

#include "outbox/PartState.h"

#include <QList>
#include <QString>

// An outbox file with one message to four recipients of two parts each, left as a sender
// would leave it: the first delivered, the second refused on one part, the third interrupted
// while the gateway had its second part, the fourth still queued. Parts are set with the
// outbox's own calls; the interrupted one is planted as a dead sender leaves it.
struct SampleOutbox
{
    SampleOutbox();

    // Each recipient's state as the table shows it once the window has read the file.
    static QList<PartState> shownStates();
    // The state of one part read from the file through a connection of its own.
    PartState partState(int recipient, int seq) const;

    QString path;
    qint64 messageId = 0;
    QList<qint64> recipientIds;
    QList<QString> numbers;
};
