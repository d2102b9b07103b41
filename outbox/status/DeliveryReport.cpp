/*
 * Turns the target of a report request into an id and a type, and the type into the state and
 * reason stored with a part. fromTarget is the gate: state and reason check nothing again and
 * depend on the type alone.
 */
#include "outbox/status/DeliveryReport.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

bool isOurId(const QString &id)
{
    if (id.size() != 32)
        return false;
    // Upper-case A to F is refused, so an id passes in its lower-case spelling only.
    for (QChar c : id)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

std::optional<DeliveryReport> DeliveryReport::fromTarget(const QByteArray &target, const QString &path)
{
    const QUrl url(QString::fromLatin1(target), QUrl::StrictMode);
    if (!url.isValid() || !url.isRelative() || url.path() != path)
        return std::nullopt;
    const QUrlQuery query(url);
    DeliveryReport report;
    report.id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    // A missing or non-numeric type leaves this false; type=3 is a number but fails the test for
    // known types.
    bool number = false;
    report.type = query.queryItemValue(QStringLiteral("type")).toInt(&number);
    const bool known = report.type == kDelivered || report.type == kFailed || report.type == kBuffered
                       || report.type == kCentreAccepted || report.type == kCentreRejected;
    // queryItemValue gives only the first match, so a target with two ids is refused as ambiguous.
    if (!isOurId(report.id) || !number || !known || query.allQueryItemValues(QStringLiteral("id")).size() != 1)
        return std::nullopt;
    return report;
}

PartState DeliveryReport::state() const
{
    switch (type) {
    case kDelivered:
        return PartState::Delivered;
    case kFailed:
    case kCentreRejected:
        return PartState::Failed;
    default:
        return PartState::Accepted;
    }
}

QString DeliveryReport::reason() const
{
    if (type == kFailed)
        return QStringLiteral("Kannel reported that the message did not reach the handset");
    if (type == kCentreRejected)
        return QStringLiteral("Kannel reported that the SMS centre refused the message");
    return QString();
}
