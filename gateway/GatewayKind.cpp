/*
 * Keeps the fixed table of gateways and finds an entry by its plug-in code or its command line
 * word. Both lookups match the exact text, case included, and give a copy of the entry, or nothing
 * when none fits.
 */
#include "gateway/GatewayKind.h"

#include "shared/ConfigNames.h"

#include <QStringList>

const QList<GatewayKind> &GatewayKind::all()
{
    // The order matters: clickatell() takes entry 0 and kannel() entry 1, so a further gateway
    // belongs at the end.
    static const QList<GatewayKind> kinds{
        {ConfigNames::kPluginCode, ConfigNames::kClickatellName, QStringLiteral("clickatell")},
        {ConfigNames::kKannelCode, ConfigNames::kKannelName, QStringLiteral("kannel")},
    };
    return kinds;
}

const GatewayKind &GatewayKind::clickatell()
{
    return all().at(0);
}

const GatewayKind &GatewayKind::kannel()
{
    return all().at(1);
}

std::optional<GatewayKind> GatewayKind::byCode(const QString &code)
{
    for (const GatewayKind &kind : all())
        if (kind.code == code)
            return kind;
    return std::nullopt;
}

std::optional<GatewayKind> GatewayKind::byOption(const QString &option)
{
    for (const GatewayKind &kind : all())
        if (kind.option == option)
            return kind;
    return std::nullopt;
}

QString GatewayKind::options()
{
    QStringList words;
    for (const GatewayKind &kind : all())
        words.append(kind.option);
    return words.join(QStringLiteral(", "));
}
