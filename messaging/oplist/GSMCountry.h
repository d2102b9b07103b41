#pragma once

#include "messaging/oplist/GSMOperator.h"

#include <QList>
#include <QString>

// One country of gsm.xml: display name ("cname"), code ("code") and its operators in file
// order. A country in a loaded GSMOpList always has at least one operator.
struct GSMCountry
{
    QString name;
    QString code;
    QList<GSMOperator> operators;
};
