#pragma once

#include <QString>

// One mobile operator of a country in gsm.xml: its display name (attribute "oname") and
// the code that travels to the send job (attribute "code"), both exactly as written.
struct GSMOperator
{
    QString name;
    QString code;
};
