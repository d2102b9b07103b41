#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One message as Kannel's HTTP SMSC connection ("system-type = kannel") handed it to the
// sink: every query field decoded to its raw octets, in arrival order.
struct SmscMessage
{
    QList<QPair<QByteArray, QByteArray>> fields;

    // A field's octets, or a null array when it was not sent.
    QByteArray field(const QByteArray &name) const
    {
        for (const auto &f : fields)
            if (f.first == name)
                return f.second;
        return QByteArray();
    }
    QString to() const { return QString::fromLatin1(field("to")); }
    QString from() const { return QString::fromLatin1(field("from")); }
    QByteArray udh() const { return field("udh"); }
    QByteArray text() const { return field("text"); }
    // 0 (7-bit text), 1 (8-bit data) or 2 (UCS-2); -1 when Kannel left it out.
    int coding() const
    {
        bool ok = false;
        const int value = field("coding").toInt(&ok);
        return ok ? value : -1;
    }
};
