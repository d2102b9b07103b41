#pragma once

#include "outbox/PartState.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One delivery report as Kannel brings it to our report address: the id the Kannel plug-in
// gave the request (32 hexadecimal digits) and Kannel's report type, from the query of the
// address the plug-in asked for ("<path>?id=<id>&type=%d").
struct DeliveryReport
{
    // Kannel's report types.
    static constexpr int kDelivered = 1;       // the handset has it
    static constexpr int kFailed = 2;          // it will not reach the handset
    static constexpr int kBuffered = 4;        // the SMS centre holds it for later
    static constexpr int kCentreAccepted = 8;  // the SMS centre took it
    static constexpr int kCentreRejected = 16; // the SMS centre refused it

    QString id;
    int type = 0;

    // The report in a request target; nothing when the path is not `path`, the id is not
    // one of ours in form, or the type is not one of Kannel's.
    static std::optional<DeliveryReport> fromTarget(const QByteArray &target, const QString &path);

    // What the report makes of an accepted part: delivered, failed, or accepted still (the
    // centre took it or holds it).
    PartState state() const;
    // The reason kept with a failed part; empty otherwise.
    QString reason() const;
};
