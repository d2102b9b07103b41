#pragma once

#include <QString>

// What a sending dialog reads from Config.xml.
struct SendConfig
{
    QString sender;         // the user entry's name, or "Vantiro"
    QString accountCaption; // "<user> @ <carrier name>"; empty while no complete account is stored
    // Why the file exists but could not be used (it is then read as an empty document and
    // left unchanged); empty otherwise.
    QString problem;

    bool accountConfigured() const { return !accountCaption.isEmpty(); }
};
