#include "cli/NetworkOptions.h"

#include <QRegularExpression>

NetworkOptions::NetworkOptions()
    : m_country(QStringLiteral("country"), QStringLiteral("Country code of the logo's network (MCC, 3 digits)."),
                QStringLiteral("MCC"))
    , m_network(QStringLiteral("network"), QStringLiteral("Network code of the logo's network (MNC, 2 or 3 digits)."),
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
    if (country != parser.isSet(m_network))
        return QStringLiteral("--country and --network go together");
    static const QRegularExpression code(QStringLiteral("^[0-9]{1,3}$"));
    for (const QCommandLineOption *option : {&m_country, &m_network}) {
        if (!code.match(parser.value(*option)).hasMatch())
            return QStringLiteral("--%1 takes a number 0..999, not \"%2\"").arg(option->names().first(), parser.value(*option));
    }
    network = NetworkCode{parser.value(m_country).toInt(), parser.value(m_network).toInt()};
    return QString();
}
