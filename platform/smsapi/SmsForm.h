#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The form fields of one gateway request, in order, each value already in the bytes the
// gateway expects (UTF-8, or the gateway's 8-bit code page for a message text).
using SmsForm = QList<QPair<QString, QByteArray>>;
