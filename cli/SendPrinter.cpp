/*
 * Prints a line for each event the send sequence reports, through CommandLine::say for success and
 * CommandLine::fail for everything else. The status fail() returns is dropped: the exit status is
 * decided by whoever runs the sequence.
 */
#include "cli/SendPrinter.h"

#include "cli/CommandLine.h"
#include "gateway/GatewayPlugin.h"

#include <utility>

namespace {

const QString kNotSent = QStringLiteral("vantiro send: the message was not sent: ");

} // namespace

SendPrinter::SendPrinter(QString recipients, QString pluginClass)
    : m_recipients(std::move(recipients))
    , m_pluginClass(std::move(pluginClass))
{
}

void SendPrinter::notCreated(HResult status, const QString &reason)
{
    // The reason is optional; without one the line ends after the status, with no empty brackets.
    QString line = kNotSent + QStringLiteral("creating %1 failed: %2").arg(m_pluginClass, describeStatus(status));
    if (!reason.isEmpty())
        line += QStringLiteral(" (") + reason + QLatin1Char(')');
    CommandLine::fail(line);
}

void SendPrinter::memberUnknown(SendStep step, HResult status)
{
    CommandLine::fail(QStringLiteral("vantiro send: %1 has no member %2: %3")
                          .arg(m_pluginClass, CGatewayPlugin::memberOf(step), describeStatus(status)));
}

void SendPrinter::callFailed(SendStep step, HResult status)
{
    // A failure at the ProxyError step is reported without saying that the message was not sent;
    // at other steps the line opens with kNotSent.
    const QString line = QStringLiteral("%1 failed: %2").arg(CGatewayPlugin::memberOf(step), describeStatus(status));
    CommandLine::fail(step == SendStep::ProxyError ? QStringLiteral("vantiro send: ") + line
                                                   : kNotSent + line);
}

void SendPrinter::proxyRefused(const QString &reason)
{
    CommandLine::fail(kNotSent + QStringLiteral("the plug-in refused the proxy settings: ") + reason);
}

void SendPrinter::messageRefused(const QString &reason)
{
    CommandLine::fail(kNotSent + reason);
}

void SendPrinter::sent()
{
    CommandLine::say(QStringLiteral("The message has been sent to %1.").arg(m_recipients));
}
