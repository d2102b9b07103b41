/*
 * Turns --country and --network into one NetworkCode, or into a text that says what is wrong with
 * them. An empty text has two meanings, told apart by network: it is assigned only when a valid
 * pair was given and is otherwise left as the caller passed it.
 */
#include "cli/NetworkOptions.h"

NetworkOptions::NetworkOptions()
    : m_country(QStringLiteral("country"),
                QStringLiteral("Country code (MCC) of the logo's network: 3 digits, such as 234."), QStringLiteral("MCC"))
    , m_network(QStringLiteral("network"),
                QStringLiteral("Network code (MNC) of the logo's network: 2 digits, such as 15. Codes are taken as "
                               "typed (026 is not 26); an operator logo cannot carry an MNC of 3 digits."),
                QStringLiteral("MNC"))
{
}

void NetworkOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({m_country, m_network});
}

QString NetworkOptions::read(const QCommandLineParser &parser, std::optional<NetworkCode> &network) const
{
    const bool country = parser.isSet(m_country);
    if (!country && !parser.isSet(m_network))
        return QString();
    // Neither option being set has already returned above, so a difference here means exactly one
    // was given.
    if (country != parser.isSet(m_network))
        return QStringLiteral("--country and --network go together");
    const NetworkCode code{parser.value(m_country), parser.value(m_network)};
    // The country is tested first, so that when isValid fails below the message can put it down to
    // the network code.
    if (!code.hasValidMcc())
        return QStringLiteral("--country takes the 3 digits of an MCC, such as 234, not \"%1\"").arg(code.mcc);
    if (!code.isValid())
        return QStringLiteral("--network takes the 2 digits of an MNC, such as 15, not \"%1\"").arg(code.mnc);
    network = code;
    return QString();
}
