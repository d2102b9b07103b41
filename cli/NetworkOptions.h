#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

// The network of an operator logo on the command line: --country (the mobile country code)
// and --network (the mobile network code), given together.
class NetworkOptions
{
public:
    NetworkOptions();

    void addTo(QCommandLineParser &parser) const;
    // The code the options give, nothing when neither is given; the reason when only one is
    // given or either is not a number 0..999 (empty otherwise).
    QString read(const QCommandLineParser &parser, std::optional<NetworkCode> &network) const;

    const QCommandLineOption &country() const { return m_country; }
    const QCommandLineOption &network() const { return m_network; }

private:
    QCommandLineOption m_country;
    QCommandLineOption m_network;
};
