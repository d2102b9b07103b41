/*
 * Defines the options for how and when a message is sent and reads them into a Values. A parser
 * set up by addTo is read with read; one set up by addRateTo alone is read with readRate, since
 * the other options are unknown to it. Both readers return an error text that is empty on success.
 */
#include "cli/DeliveryOptions.h"

#include "gateway/GatewayConfig.h"

DeliveryOptions::DeliveryOptions()
    : m_toFile(QStringLiteral("to-file"),
               QStringLiteral("Send to each number of FILE, one call per recipient: one number per line, or CSV with a "
                              "number column and an optional name column."),
               QStringLiteral("FILE"))
    , m_rate(QStringLiteral("rate"), QStringLiteral("Send at most N messages a second (with --to-file); without it, at the Rate the "
                            "gateway's entry in Config.xml sets, or as fast as the gateway takes them."),
             QStringLiteral("N"))
    , m_dryRun(QStringLiteral("dry-run"),
               QStringLiteral("Check the message and recipients and say what the send would cost; send nothing."))
    , m_at(QStringLiteral("at"),
           QStringLiteral("Keep the message in the outbox until TIME (ISO 8601, e.g. 2026-12-24T18:00:00+01:00); "
                          "vantiro outbox resume sends it then."),
           QStringLiteral("TIME"))
{
}

void DeliveryOptions::addTo(QCommandLineParser &parser) const
{
    parser.addOptions({m_toFile, m_dryRun, m_at});
    // The rate is registered through addRateTo so that both kinds of command offer the same
    // option; calling both methods on one parser would add it twice.
    addRateTo(parser);
}

void DeliveryOptions::addRateTo(QCommandLineParser &parser) const
{
    parser.addOption(m_rate);
}

QString DeliveryOptions::read(const QCommandLineParser &parser, Values &values) const
{
    // Empty when --to-file is absent.
    values.toFile = parser.value(m_toFile);
    values.dryRun = parser.isSet(m_dryRun);
    // Tested before the number itself, so a rate without a file gets this message even when it is
    // malformed.
    if (parser.isSet(m_rate) && !parser.isSet(m_toFile))
        return QStringLiteral("--rate goes with --to-file");
    if (const QString error = readRate(parser, values.rate); !error.isEmpty())
        return error;
    // Without --at the time is left as it was, which in a fresh Values is invalid and means at
    // once.
    if (!parser.isSet(m_at))
        return QString();
    values.at = QDateTime::fromString(parser.value(m_at), Qt::ISODateWithMs);
    if (!values.at.isValid())
        return QStringLiteral("--at takes a time in ISO 8601 such as 2026-12-24T18:00:00+01:00, not \"%1\"")
            .arg(parser.value(m_at));
    return QString();
}

QString DeliveryOptions::readRate(const QCommandLineParser &parser, std::optional<double> &rate) const
{
    if (!parser.isSet(m_rate))
        return QString();
    bool ok = false;
    // The value is stored before it is checked, so after an error rate may hold a refused number.
    rate = parser.value(m_rate).toDouble(&ok);
    // Written as not above 0 rather than as 0 or less so that "nan" is refused too, since
    // comparisons with it are false. Infinity fails the upper limit.
    if (!ok || !(*rate > 0) || *rate > GatewayConfig::kMaxRate)
        return QStringLiteral("--rate takes a number of messages a second above 0, not \"%1\"").arg(parser.value(m_rate));
    return QString();
}
