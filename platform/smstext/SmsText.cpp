/*
 * Chooses a coding for a message text, converts to and from the 8-bit code page, and counts the
 * SMS it needs. The coding has to be chosen first and handed to parts, because the same text
 * measures differently in septets and in 16-bit units. toCodePage does not check its input: a
 * character outside the page would be cut to its low byte, so fitsCodePage or coding has to come
 * before it.
 */
#include "platform/smstext/SmsText.h"

#include <QStringView>

namespace {

constexpr char16_t kEuro = 0x20AC;
constexpr char kEuroByte = char(0x80);
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;
constexpr char16_t kLastLatin1 = 0xFF;

// The characters of the GSM 7-bit alphabet's extension table, each sent as an escape
// septet and one more.
constexpr QStringView kExtensionTable = u"\f^{}\\[~]|\u20AC";

struct Capacity
{
    qsizetype single;
    qsizetype perPart;
};

Capacity capacity(SmsText::Coding coding)
{
    return coding == SmsText::Coding::CodePage ? Capacity{160, 153} : Capacity{70, 67};
}

// The septets or units of the character at i, and how many QChars it takes.
std::pair<qsizetype, qsizetype> measure(const QString &text, qsizetype i, SmsText::Coding coding)
{
    const QChar c = text.at(i);
    if (coding == SmsText::Coding::CodePage)
        return {kExtensionTable.contains(c) ? 2 : 1, 1};
    // A surrogate without its partner counts as one unit, so the loops in parts move on through
    // broken text too.
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return pair ? std::pair{qsizetype(2), qsizetype(2)} : std::pair{qsizetype(1), qsizetype(1)};
}

} // namespace

SmsText::Coding SmsText::coding(const QString &text, bool ucs2Asked)
{
    return ucs2Asked || !fitsCodePage(text) ? Coding::Ucs2 : Coding::CodePage;
}

bool SmsText::fitsCodePage(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Surrogates are above 0xFF, so characters outside the basic plane fail here as well.
        if ((u > kLastLatin1 && u != kEuro) || (u >= kFirstC1 && u <= kLastC1))
            return false;
    }
    return true;
}

QByteArray SmsText::toCodePage(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(c.unicode() == kEuro ? kEuroByte : char(c.unicode()));
    return bytes;
}

QString SmsText::fromCodePage(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(b == kEuroByte ? QChar(kEuro) : QChar(quint8(b)));
    return text;
}

int SmsText::parts(const QString &text, Coding coding)
{
    const Capacity room = capacity(coding);
    qsizetype total = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [size, chars] = measure(text, i, coding);
        total += size;
        i += chars;
    }
    if (total <= room.single)
        return 1;
    // Dividing the total would not do: 152 letters, a euro sign and 152 letters are 306 septets,
    // exactly two times 153, but the euro sign's two do not fit after 152, so the count comes to
    // 3.
    int count = 1;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [size, chars] = measure(text, i, coding);
        if (used + size > room.perPart) {
            ++count;
            used = 0;
        }
        used += size;
        i += chars;
    }
    return count;
}
