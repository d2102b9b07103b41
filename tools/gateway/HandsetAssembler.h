#pragma once

#include "tools/gateway/GatewayDelivery.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>

#include <optional>

// Turns the binary messages a gateway accepted (a user data header and its data) into what
// the handset shows: an operator logo at once, a picture message once its last part has
// arrived. Parts are matched by account, sender, recipients and reference. Not thread-safe:
// its owner serialises the calls.
class HandsetAssembler
{
public:
    // The delivery `base` completed by this message, or nothing while parts of its picture
    // are still missing. A message that is not understood is delivered with a note as text.
    std::optional<GatewayDelivery> take(const QByteArray &udh, const QByteArray &data, GatewayDelivery base);
    // A part of a long text (a header with the concatenation element, 8- or 16-bit
    // reference): the whole text once its last part has come.
    std::optional<GatewayDelivery> takeTextPart(const QByteArray &udh, const QString &text, GatewayDelivery base);

private:
    // The parts of a picture message received so far; `parts` holds only numbers 1 to `count`.
    struct PendingPicture
    {
        int count = 0;
        QMap<int, QByteArray> parts;
    };

    std::optional<GatewayDelivery> takePicturePart(const QByteArray &udh, const QByteArray &data,
                                                   GatewayDelivery delivery);
    PendingPicture &pendingPicture(const QString &key, int count);
    // Adds a part; the whole data, in order, once every part of `count` has come.
    std::optional<QByteArray> addPart(const GatewayDelivery &delivery, int reference, int count, int number,
                                      const QByteArray &data);

    QHash<QString, PendingPicture> m_pictures; // sender, recipients and reference -> parts
    QList<QString> m_pictureOrder;             // keys of m_pictures, oldest first
};
