#pragma once

#include <QString>

// The wizard's texts that keep their misspellings ("occured", "successfull", "connceting"):
// users and peers know them as they are, and scripts and guides quote them, so they are kept
// exactly so and written nowhere else.
namespace WizardKeptTexts {

inline const QString kConnectFailure =
    QStringLiteral("An error occured while connecting to Clickatell, please contact your vendor for further support");
inline const QString kProxyFailure = QStringLiteral(
    "Please check your Internet (proxy) settings. The following error occured while retrieving your SMS balance: ");
inline const QString kLoginFailure = QStringLiteral(
    "Please check your Login information. The following error occured while retrieving your SMS balance: ");
// %1 is the balance.
inline const QString kAccountConfirmed =
    QStringLiteral("You have successfull configured your Clickatell account, and You have %1 Credits left");
inline const QString kVoucherFailure = QStringLiteral(
    "Please check your Clickatell Voucher Information. The following error occured while connceting to Clickatell: ");

} // namespace WizardKeptTexts
