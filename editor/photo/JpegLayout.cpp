/*
 * Walks a JPEG stream marker by marker and records where its first frame header and its scans lie.
 * The constructor runs parse, which steps over other segments by their length and hands each SOS
 * to parseScan; that searches the entropy-coded data for the next real marker and returns its
 * place, where parse resumes. Scans found before a failure stay in the list, so complete() has to
 * be asked as well.
 */
#include "editor/photo/JpegLayout.h"

#include <cstring>

namespace {

constexpr uchar kMarker = 0xFF;
constexpr uchar kSoi = 0xD8;
constexpr uchar kEoi = 0xD9;
constexpr uchar kSos = 0xDA;
constexpr uchar kRst0 = 0xD0;
constexpr uchar kRst7 = 0xD7;
constexpr uchar kTem = 0x01;

bool isRestart(uchar code)
{
    return code >= kRst0 && code <= kRst7;
}

bool standsAlone(uchar code)
{
    return code == kSoi || code == kEoi || code == kTem || isRestart(code);
}

// The start-of-frame markers: C0..CF without DHT (C4), JPG (C8) and DAC (CC).
bool startsFrame(uchar code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// The cast matters: where char is signed, a raw 0xFF would compare as -1 and never equal kMarker.
uchar at(const QByteArray &data, qsizetype i)
{
    return uchar(data[i]);
}

int be16(const QByteArray &data, qsizetype i)
{
    return (at(data, i) << 8) | at(data, i + 1);
}

} // namespace

JpegLayout::JpegLayout(const QByteArray &data)
{
    m_complete = parse(data);
}

bool JpegLayout::parse(const QByteArray &data)
{
    const qsizetype size = data.size();
    if (size < 2 || at(data, 0) != kMarker || at(data, 1) != kSoi)
        return false;
    qsizetype pos = 2;
    while (pos < size) {
        if (at(data, pos) != kMarker)
            return false;
        while (pos + 1 < size && at(data, pos + 1) == kMarker)
            ++pos; // fill bytes before a marker
        if (pos + 1 >= size)
            return false;
        const uchar code = at(data, pos + 1);
        if (code == kEoi)
            return m_frame >= 0 && !m_scans.isEmpty();
        if (standsAlone(code)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > size)
            return false;
        if (startsFrame(code) && m_frame < 0)
            m_frame = pos;
        if (code == kSos) {
            pos = parseScan(data, pos);
            if (pos < 0)
                return false;
            continue;
        }
        // The length counts its own two bytes but not the marker's: a segment at 20 with length 16
        // leads to 38. A length past the end finishes the loop, and the stream counts as
        // incomplete.
        pos += 2 + be16(data, pos + 2);
    }
    return false;
}

qsizetype JpegLayout::parseScan(const QByteArray &data, qsizetype begin)
{
    const qsizetype size = data.size();
    const qsizetype headerEnd = begin + 2 + be16(data, begin + 2);
    const qsizetype count = begin + 4 < size ? at(data, begin + 4) : 0;
    // Each component takes two bytes and three more follow, so 3 components need a header of at
    // least 14 bytes, marker included.
    if (headerEnd > size || count == 0 || begin + 5 + 2 * count + 3 > headerEnd)
        return -1;
    Scan scan;
    scan.begin = begin;
    scan.dataBegin = headerEnd;
    for (qsizetype c = 0; c < count; ++c)
        scan.components.append(at(data, begin + 5 + 2 * c));
    scan.spectralStart = at(data, begin + 5 + 2 * count);

    const char *bytes = data.constData();
    qsizetype pos = headerEnd;
    while (true) {
        const void *found = std::memchr(bytes + pos, kMarker, size_t(size - pos));
        if (!found)
            return -1;
        pos = static_cast<const char *>(found) - bytes;
        qsizetype next = pos + 1;
        while (next < size && at(data, next) == kMarker)
            ++next;
        if (next >= size)
            return -1;
        const uchar code = at(data, next);
        if (code == 0) {
            pos = next + 1; // a stuffed 0xFF data byte
        } else if (isRestart(code)) {
            pos = next + 1;
        } else {
            // Points at the last 0xFF before the code, so fill bytes are left behind.
            scan.end = next - 1;
            m_scans.append(scan);
            return scan.end;
        }
    }
}
