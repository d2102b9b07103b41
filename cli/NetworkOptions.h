#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// The network of an operator logo on the command line: --country (the mobile country code)
// and --network (the mobile network code), given together and taken as typed.
class NetworkOptions
{
public:
    NetworkOptions();

    void addTo(QCommandLineParser &parser) const;
    // The code the options give, nothing when neither is given; the reason when only one is
    // given or the code is not valid (NetworkCode::isValid), empty otherwise. An MNC of 3
    // digits is a valid code that no operator logo can carry: whoever makes the logo says so.
    QString read(const QCommandLineParser &parser, std::optional<NetworkCode> &network) const;

    const QCommandLineOption &country() const { return m_country; }
    const QCommandLineOption &network() const { return m_network; }

private:
    QCommandLineOption m_country;
    QCommandLineOption m_network;
};
