/*
 * Decides which gateway a command uses: the name given with --gateway wins, and only without it is
 * the installation's Config.xml consulted. addTo has to register the option before the parser
 * works through the arguments, because read asks that same parser for it.
 */
#include "cli/GatewayOption.h"

#include "gateway/GatewayConfig.h"

GatewayOption::GatewayOption()
    : m_gateway(QStringLiteral("gateway"),
                QStringLiteral("The gateway: %1 (default: the one Config.xml names, clickatell where it names none).")
                    .arg(GatewayKind::options()),
                QStringLiteral("NAME"))
{
}

void GatewayOption::addTo(QCommandLineParser &parser) const
{
    parser.addOption(m_gateway);
}

Result<GatewayKind> GatewayOption::read(const QCommandLineParser &parser, const QString &installDir) const
{
    if (parser.isSet(m_gateway)) {
        const std::optional<GatewayKind> asked = GatewayKind::byOption(parser.value(m_gateway));
        if (!asked)
            return Result<GatewayKind>::failure(QStringLiteral("--gateway takes %1, not \"%2\"")
                                                    .arg(GatewayKind::options(), parser.value(m_gateway)));
        return Result<GatewayKind>::success(*asked);
    }
    // Reached only without --gateway, so a Config.xml that cannot be read does not make read fail
    // when the option names a gateway.
    const Result<QString> configured = GatewayConfig::ofInstallation(installDir).readGateway();
    if (!configured)
        return Result<GatewayKind>::failure(configured.message());
    return Result<GatewayKind>::success(*GatewayKind::byCode(configured.value()));
}
