#pragma once

#include "tools/gateway/GatewayDelivery.h"
#include "tools/gateway/GatewayRequest.h"

#include <QString>

// The sandbox gateway's console texts.
class GatewayConsole
{
public:
    // One line per request: command, form fields and the first line of the reply. The
    // password's value is never shown.
    static QString requestLine(const GatewayRequest &request);
    // A message as a handset shows it: kind, sender and recipients, then the text and, for
    // logos and pictures, the image drawn with '#' and '.', one line per row.
    static QString deliveryText(const GatewayDelivery &delivery);
    // Writes one line to standard output at once; lines from several threads never mix.
    static void print(const QString &text);
};
