#pragma once

#include "tools/gateway/SandboxGateway.h"

#include <QStringList>

// The gateway that tests send to: a SandboxGateway already listening on a free loopback
// port, with one funded account, and the SMS component pointed at it through
// SMS_COMAPI_BASE_URL for as long as the object lives (the previous value is restored).
class FakeGateway : public SandboxGateway
{
public:
    // The account every FakeGateway starts with.
    static constexpr const char *kUser = "tester";
    static constexpr const char *kPassword = "s3cret!";
    static constexpr const char *kApiId = "3141592";
    static constexpr double kBalance = 50;

    FakeGateway();
    ~FakeGateway();

    // True when the server is listening (a test should ASSERT this first).
    bool isListening() const;
    // The recipients of each message request it had, in order, as each names them.
    QStringList sentTo() const;

private:
    QByteArray m_previousBaseUrl;
    bool m_hadBaseUrl = false;
    bool m_listening = false;
};
