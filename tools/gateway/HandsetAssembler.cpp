/*
 * Sorts an incoming message by its user data header and either delivers it at once or holds its
 * data until the other parts have come. Binary messages enter through take() and long texts
 * through takeTextPart(); both hand their parts to addPart(), which collects them in one store
 * under a key built from the delivery and the reference. Only the data of a part is kept, so the
 * finished delivery carries the other fields of the part that arrived last. m_pictures and
 * m_pictureOrder must hold the same keys, so change them together.
 */
#include "tools/gateway/HandsetAssembler.h"

#include "tools/gateway/HandsetDecoder.h"

namespace {

const QByteArray kLogoUdh = QByteArray::fromHex("06050415820000");
// These nine bytes are followed by three more in a picture part. take() checks for the full
// twelve, which is why takePicturePart() can read indexes 9 to 11 without a size test.
const QByteArray kPictureUdhPrefix = QByteArray::fromHex("0B0504158A00000003");

// Pictures still missing parts that are remembered; a new one beyond these drops the
// oldest, so that unfinished pictures cannot use up the sandbox's memory.
constexpr qsizetype kMaxPendingPictures = 256;

} // namespace

std::optional<GatewayDelivery> HandsetAssembler::take(const QByteArray &udh, const QByteArray &data,
                                                      GatewayDelivery base)
{
    if (udh == kLogoUdh) {
        base.kind = GatewayDelivery::Kind::Logo;
        if (!HandsetDecoder::operatorLogo(data, &base.network, &base.image))
            base.text = QStringLiteral("(logo data not understood)");
        return base;
    }
    if (udh.size() != kPictureUdhPrefix.size() + 3 || !udh.startsWith(kPictureUdhPrefix)) {
        base.text = QStringLiteral("(binary message not understood)");
        return base;
    }
    return takePicturePart(udh, data, std::move(base));
}

std::optional<GatewayDelivery> HandsetAssembler::takePicturePart(const QByteArray &udh, const QByteArray &data,
                                                                 GatewayDelivery delivery)
{
    const int reference = quint8(udh.at(9));
    const int count = quint8(udh.at(10));
    const int number = quint8(udh.at(11));
    delivery.kind = GatewayDelivery::Kind::Picture;
    // A count of 0 fails here as well, since no number is both at least 1 and at most 0. addPart()
    // counts map entries and relies on this range.
    if (number < 1 || number > count) {
        delivery.text = QStringLiteral("(picture data not understood)");
        return delivery;
    }
    const std::optional<QByteArray> whole = addPart(delivery, reference, count, number, data);
    if (!whole)
        return std::nullopt;
    if (!HandsetDecoder::pictureMessage(*whole, &delivery.text, &delivery.image))
        delivery.text = QStringLiteral("(picture data not understood)");
    return delivery;
}

std::optional<GatewayDelivery> HandsetAssembler::takeTextPart(const QByteArray &udh, const QString &text,
                                                              GatewayDelivery base)
{
    // 05 00 03 ref count number, or 06 08 04 ref ref count number.
    const bool eightBit = udh.size() == 6 && udh.startsWith(QByteArray::fromHex("050003"));
    const bool sixteenBit = udh.size() == 7 && udh.startsWith(QByteArray::fromHex("060804"));
    if (!eightBit && !sixteenBit) {
        base.text = text;
        return base;
    }
    // The bytes 01 2C give 1 << 8 | 44 = 300. Without the unsigned casts, bytes from 0x80 up could
    // turn negative.
    const int reference = eightBit ? quint8(udh.at(3)) : (quint8(udh.at(3)) << 8 | quint8(udh.at(4)));
    // Count and number are the last two bytes of both header forms, so indexing from the end
    // serves either.
    const int count = quint8(udh.at(udh.size() - 2));
    const int number = quint8(udh.at(udh.size() - 1));
    if (number < 1 || number > count) {
        base.text = QStringLiteral("(text part not understood)");
        return base;
    }
    const std::optional<QByteArray> whole = addPart(base, reference, count, number, text.toUtf8());
    if (!whole)
        return std::nullopt;
    base.text = QString::fromUtf8(*whole);
    return base;
}

std::optional<QByteArray> HandsetAssembler::addPart(const GatewayDelivery &delivery, int reference, int count,
                                                   int number, const QByteArray &data)
{
    // User "u", sender "f", recipients 1 and 2 and reference 7 give "u|f|1,2|7".
    const QString key = delivery.user + QLatin1Char('|') + delivery.from + QLatin1Char('|')
                        + delivery.recipients.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(reference);
    PendingPicture &pending = pendingPicture(key, count);
    // A repeated number overwrites its entry instead of counting twice: with a count of 3, parts
    // 1, 1 and 2 leave two entries and the wait goes on.
    pending.parts.insert(number, data);
    if (pending.parts.size() < count)
        return std::nullopt;
    QByteArray whole;
    // QMap iterates by ascending key, so parts that arrived as 3, 1, 2 are joined as 1, 2, 3.
    for (const QByteArray &part : std::as_const(pending.parts))
        whole += part;
    // `pending` refers into m_pictures and dangles after this line, so the whole must be joined
    // before it.
    m_pictures.remove(key);
    m_pictureOrder.removeOne(key);
    return whole;
}

HandsetAssembler::PendingPicture &HandsetAssembler::pendingPicture(const QString &key, int count)
{
    auto found = m_pictures.find(key);
    if (found != m_pictures.end()) {
        // Parts announcing another count belong to another picture under the same reference.
        if (found->count != count)
            *found = PendingPicture{count, {}};
        return *found;
    }
    // Age counts from a key's first part; later parts do not move it back. Keys are added one at a
    // time, so testing for equality is enough.
    if (m_pictureOrder.size() == kMaxPendingPictures)
        m_pictures.remove(m_pictureOrder.takeFirst());
    m_pictureOrder.append(key);
    return *m_pictures.insert(key, PendingPicture{count, {}});
}
