#pragma once

#include "tools/kannel/KannelSetup.h"

#include <QByteArray>
#include <QString>

// The configuration file of a private Kannel: the core group (admin and smsbox ports on
// 127.0.0.1 only), one HTTP SMSC of system-type "kannel", the smsbox with its sendsms port
// and one sendsms-user group per user, every log inside the setup's folder.
class KannelConfig
{
public:
    // The file's text; empty with the reason in `error` when a value could not be written
    // (a quote, backslash or control character, which the file format cannot hold safely).
    static QByteArray text(const KannelSetup &setup, QString *error);
};
