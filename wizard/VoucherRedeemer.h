#pragma once

#include <QString>

// Who pays a voucher token that the voucher dialog composed: the account dialog, with the
// account it holds.
class VoucherRedeemer
{
public:
    virtual ~VoucherRedeemer() = default;
    // Pays token and tells the user how that went. True when the voucher was redeemed.
    virtual bool RedeemVoucher(const QString &token) = 0;
};
