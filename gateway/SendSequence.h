#pragma once

#include "gateway/PluginMessage.h"
#include "gateway/ProxySettings.h"

#include <QString>

#include <optional>

class SendObserver;

// The one way a message goes to a gateway plug-in: the plug-in created by the name
// "Plugins." + its code from the installation's object libraries, the proxy settings read
// from the installation's Config.xml (as ProxySettings::fromConfig does) unless others
// are given, then InitProxy, SendSMSMessage and, after a false answer, GetLastError. Each
// step is told to the observer (see SendObserver for which events end the send).
//
// The plug-in code is the element of Config.xml that holds the plug-in's account, such as
// "CKL"; a plug-in of another code plugs in by being registered as "Plugins." + its code.
class SendSequence
{
public:
    // installDir may be empty: the plug-in is then looked for without an installation and
    // the proxy defaults hold.
    SendSequence(QString pluginCode, QString installDir);

    // Hands these settings to InitProxy instead of Config.xml's.
    void setProxy(const ProxySettings &proxy) { m_proxy = proxy; }

    QString pluginCode() const { return m_pluginCode; }
    QString installDir() const { return m_installDir; }

    // Runs the whole send on the calling thread, beginning and ending its use of the object
    // services; the plug-in is released before this returns. True when the plug-in took the
    // message. With a report address, a plug-in that can (the property DeliveryReportUrl)
    // asks its gateway to report each request's delivery there; a plug-in that cannot sends
    // the message all the same.
    bool run(const PluginMessage &message, SendObserver &observer, const QString &reportUrl = QString()) const;

private:
    ProxySettings proxySettings() const;

    QString m_pluginCode;
    QString m_installDir;
    std::optional<ProxySettings> m_proxy;
};
