#pragma once

#include "bitmap/Result.h"
#include "gateway/GatewayKind.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

// --gateway NAME of send and account: the gateway to use, "clickatell" or "kannel"; without
// it the one the installation's Config.xml names.
class GatewayOption
{
public:
    GatewayOption();

    void addTo(QCommandLineParser &parser) const;
    bool given(const QCommandLineParser &parser) const { return parser.isSet(m_gateway); }
    // The gateway asked for, or the configured one of the installation in installDir; the
    // reason when the name is no gateway's or Config.xml names an unknown one.
    Result<GatewayKind> read(const QCommandLineParser &parser, const QString &installDir) const;

private:
    QCommandLineOption m_gateway;
};
