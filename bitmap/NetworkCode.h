#pragma once

#include <QString>

#include <optional>

// The network an operator logo is for: the mobile country code (MCC) and the mobile network
// code (MNC), kept as the digit strings they are and never as numbers, since "026" and "26"
// name two networks where MNCs have three digits.
//
// Every network has an MCC of 3 digits and an MNC of 2 or 3. An operator logo carries an
// MNC of 2 digits only, so a network whose MNC has 3 can be named but gets no logo.
struct NetworkCode
{
    static constexpr qsizetype kMccDigits = 3;
    static constexpr qsizetype kLogoMncDigits = 2;
    static constexpr qsizetype kMaxMncDigits = 3;

    QString mcc;
    QString mnc;

    // The codes a logo file stores as numbers: the MCC written with 3 digits and the MNC with
    // 2, leading zeros added; a larger number keeps all its digits (and is then not valid).
    static NetworkCode fromNumbers(int mcc, int mnc);
    // The code of the text form "MCC MNC"; nothing when text is not a valid code in it.
    static std::optional<NetworkCode> fromText(const QString &text);

    // "MCC MNC", as gsm.xml writes operator codes.
    QString text() const;
    // The MCC has 3 digits, whatever the MNC.
    bool hasValidMcc() const;
    // The MCC has 3 digits and the MNC 2 or 3.
    bool isValid() const;
    // An operator logo can carry it: valid, with an MNC of 2 digits.
    bool fitsLogo() const;
    // 000 00, which tools write into a logo file when they do not know the network.
    bool isUnset() const;
    // Why no operator logo can be made for this network, naming it by operator (when given,
    // and its code unless the name holds it) and code; empty when fitsLogo().
    QString logoRefusal(const QString &operatorName = QString()) const;

    bool operator==(const NetworkCode &other) const = default;
};
