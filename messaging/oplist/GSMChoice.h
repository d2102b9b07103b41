#pragma once

#include <QString>

// One entry of a selection list filled from the operator list: the text shown and the code
// attached to it.
struct GSMChoice
{
    QString text;
    QString code;

    bool operator==(const GSMChoice &) const = default;
};
