#pragma once

#include "cli/NetworkOptions.h"
#include "gateway/PluginMessage.h"
#include "gateway/ProxySettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// The options of one message: a text (--text), an operator logo from a logo file of any
// format (--logo, with --country and --network or the network code the file carries) or a
// picture message from a picture file (--picture, with --text as its text), the recipients,
// the sender and a proxy that replaces the one of Config.xml.
class SendOptions
{
public:
    SendOptions();

    void addTo(QCommandLineParser &parser) const;
    // The message the options ask for; the reason when they are incomplete, contradict each
    // other or an image file cannot be read (empty otherwise). With `recipientsElsewhere`
    // the recipients come from another option and --to is refused.
    QString read(const QCommandLineParser &parser, PluginMessage &message, bool recipientsElsewhere = false) const;
    // The proxy given with --proxy, or nothing; the reason when it is not host:port.
    QString readProxy(const QCommandLineParser &parser, std::optional<ProxySettings> &proxy) const;

private:
    QString readContent(const QCommandLineParser &parser, PluginMessage &message) const;
    QString readImage(const QCommandLineParser &parser, PluginMessage &message) const;

    QCommandLineOption m_to;
    QCommandLineOption m_sender;
    QCommandLineOption m_text;
    QCommandLineOption m_logo;
    QCommandLineOption m_picture;
    QCommandLineOption m_proxy;
    NetworkOptions m_network;
};
