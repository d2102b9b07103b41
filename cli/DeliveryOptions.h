#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QString>

#include <optional>

// How a message goes rather than what it is: to the recipients of a file (--to-file), at a
// pace (--rate), at a later time (--at), or not at all but counted (--dry-run).
class DeliveryOptions
{
public:
    struct Values
    {
        QString toFile;
        std::optional<double> rate; // messages per second; none for the gateway's own rate
        bool dryRun = false;
        QDateTime at;    // invalid: at once
    };

    DeliveryOptions();

    void addTo(QCommandLineParser &parser) const;
    // Adds --rate alone, for the commands that send what the outbox holds.
    void addRateTo(QCommandLineParser &parser) const;
    // The values given; the reason when one is malformed (empty otherwise).
    QString read(const QCommandLineParser &parser, Values &values) const;
    QString readRate(const QCommandLineParser &parser, std::optional<double> &rate) const;

private:
    QCommandLineOption m_toFile;
    QCommandLineOption m_rate;
    QCommandLineOption m_dryRun;
    QCommandLineOption m_at;
};
