/*
 * Registers the funded account, starts listening and only then points the environment variable at
 * its own address; the destructor puts the variable back.
 */
#include "tests/support/gateway/FakeGateway.h"

namespace {
const char *const kBaseUrlVariable = "SMS_COMAPI_BASE_URL";
}

FakeGateway::FakeGateway()
{
    addAccount({QString::fromLatin1(kUser), QString::fromLatin1(kPassword), QString::fromLatin1(kApiId), kBalance});
    m_listening = listen();
    // qgetenv() returns an empty array for an unset variable as well as an empty one, so this flag
    // tells the destructor whether to restore or unset.
    m_hadBaseUrl = qEnvironmentVariableIsSet(kBaseUrlVariable);
    m_previousBaseUrl = qgetenv(kBaseUrlVariable);
    qputenv(kBaseUrlVariable, baseUrl().toUtf8());
}

FakeGateway::~FakeGateway()
{
    if (m_hadBaseUrl)
        qputenv(kBaseUrlVariable, m_previousBaseUrl);
    else
        qunsetenv(kBaseUrlVariable);
}

bool FakeGateway::isListening() const
{
    return m_listening;
}

QStringList FakeGateway::sentTo() const
{
    QStringList numbers;
    for (const GatewayRequest &request : requests(QStringLiteral("sendmsg")))
        numbers.append(request.field(QStringLiteral("to")));
    return numbers;
}
