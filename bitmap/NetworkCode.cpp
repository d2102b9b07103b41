/*
 * Builds network codes from numbers or text and judges them by their digits alone, with no list of
 * real networks. The checks stack: fitsLogo relies on isValid, which relies on hasValidMcc, and
 * logoRefusal puts the outcome into words.
 */
#include "bitmap/NetworkCode.h"

#include <QStringList>

namespace {

bool isDigits(const QString &text, qsizetype least, qsizetype most)
{
    if (text.size() < least || text.size() > most)
        return false;
    // Compares with the ASCII digits, so digits of other scripts, which QChar::isDigit would
    // accept, are refused.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString padded(int number, int digits)
{
    return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

} // namespace

NetworkCode NetworkCode::fromNumbers(int mcc, int mnc)
{
    return {padded(mcc, kMccDigits), padded(mnc, kLogoMncDigits)};
}

std::optional<NetworkCode> NetworkCode::fromText(const QString &text)
{
    // Empty parts are kept, so a doubled, leading or trailing space gives three parts and no code.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    const NetworkCode code{parts[0], parts[1]};
    return code.isValid() ? std::optional(code) : std::nullopt;
}

QString NetworkCode::text() const
{
    return mcc + QLatin1Char(' ') + mnc;
}

bool NetworkCode::hasValidMcc() const
{
    return isDigits(mcc, kMccDigits, kMccDigits);
}

bool NetworkCode::isValid() const
{
    return hasValidMcc() && isDigits(mnc, kLogoMncDigits, kMaxMncDigits);
}

bool NetworkCode::fitsLogo() const
{
    return isValid() && mnc.size() == kLogoMncDigits;
}

// 000 00 also passes isValid and fitsLogo, so a caller that cares must ask this separately.
bool NetworkCode::isUnset() const
{
    return mcc == QLatin1String("000") && mnc == QLatin1String("00");
}

QString NetworkCode::logoRefusal(const QString &operatorName) const
{
    if (fitsLogo())
        return QString();
    QString network = QStringLiteral("network %1").arg(text());
    if (!operatorName.isEmpty())
        network = operatorName.contains(text()) ? operatorName : QStringLiteral("%1 (%2)").arg(operatorName, network);
    // Tested first, since the message after it assumes a valid code whose only obstacle is a
    // 3-digit MNC.
    if (!isValid())
        return QStringLiteral("%1 cannot get an operator logo: a network code is an MCC of 3 digits and an MNC of 2")
            .arg(network);
    return QStringLiteral("%1 cannot get an operator logo: its network code (MNC) %2 has %3 digits, and an operator "
                          "logo carries 2")
        .arg(network, mnc)
        .arg(mnc.size());
}
