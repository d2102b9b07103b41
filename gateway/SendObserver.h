#pragma once

#include "platform/objects/ObjectStatus.h"

#include <QString>
#include <QStringList>

// The calls of the send sequence on the plug-in, for the observer's events.
enum class SendStep {
    InitProxy,    // InitProxy
    ProxyError,   // GetLastError after InitProxy said false
    SendMessage,  // SendSMSMessage
    MessageError, // GetLastError after SendSMSMessage said false
};

// What the send sequence tells the one who runs it, event by event, on the sequence's
// thread. Which events end the send is the sequence's business; the observer only says
// them (a log line, a report, a printed line).
class SendObserver
{
public:
    virtual ~SendObserver() = default;

    // The plug-in could not be created (the status, and what the object services said);
    // the send ends.
    virtual void notCreated(HResult status, const QString &reason) = 0;
    // The step's member is not known. InitProxy and SendMessage end the send; after the two
    // GetLastError steps the call is made all the same, and fails.
    virtual void memberUnknown(SendStep step, HResult status) = 0;
    // The step's call failed. After ProxyError the message is sent as if InitProxy had
    // succeeded; every other step ends the send.
    virtual void callFailed(SendStep step, HResult status) = 0;
    // InitProxy said false and the plug-in gave its reason; the send ends, nothing sent.
    virtual void proxyRefused(const QString &reason) = 0;
    // SendSMSMessage said false with the plug-in's reason; the send ends.
    virtual void messageRefused(const QString &reason) = 0;
    // SendSMSMessage said true.
    virtual void sent() = 0;
    // After SendSMSMessage, whatever it said, and before sent() or messageRefused(): the
    // plug-in's id of each request it made, recipient by recipient and part by part, ""
    // where it gave none or the request was not taken. Only a plug-in that keeps such ids
    // (the property MessageIds) tells them; an observer that keeps no record ignores them.
    virtual void messageIds(const QStringList &ids) { Q_UNUSED(ids); }
};
