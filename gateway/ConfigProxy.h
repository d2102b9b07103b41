#pragma once

#include "gateway/ProxySettings.h"

#include <QString>

// The proxy section of Config.xml as one read found it.
struct ConfigProxy
{
    enum class State {
        Found,      // a proxy section with a type
        Missing,    // no proxy section (also a missing or empty file)
        Unusable,   // the file exists but is not a document that can be used
        Unopenable, // the file exists but cannot be opened for reading
    };

    State state = State::Missing;
    // Why the file is unusable or cannot be opened; empty otherwise.
    QString problem;
    // The section's type attribute; "No" when the section is missing, empty when the file
    // cannot be used.
    QString type;
    // Found: each value the section holds over the defaults the read was given ("NULL" and
    // empty as empty), used unless the type is "No" in any case. Missing: the default
    // section's values, no proxy and every text empty. Unusable, Unopenable: the defaults.
    ProxySettings settings;
};
