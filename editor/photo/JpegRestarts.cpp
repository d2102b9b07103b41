/*
 * Finds restart markers by splitting the file's data into parts, letting scan search each and
 * markers join the results. Each scan writes to its own Part and reads through a window of its
 * own, so the parts need no lock between them. markers goes through the parts in order and gives
 * positions only when the numbering runs unbroken up to an end-of-image marker.
 */
#include "editor/photo/JpegRestarts.h"

#include "editor/photo/PageBuffer.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

constexpr uchar kMarker = 0xFF;
constexpr uchar kRst0 = 0xD0;
constexpr uchar kRst7 = 0xD7;
constexpr uchar kEoi = 0xD9;
constexpr int kRestartCycle = 8;
constexpr qsizetype kWindowBytes = qsizetype(64) << 10;

} // namespace

JpegRestarts::JpegRestarts(const PageBuffer &file, qsizetype dataBegin, int count)
    : m_file(file)
{
    const qsizetype length = std::max<qsizetype>(file.bytes().size() - dataBegin, 0);
    count = std::max(1, count);
    for (int k = 0; k < count; ++k) {
        Part part;
        // Multiplying before dividing leaves no gaps: 10 bytes from 100 in 3 parts give 100-103,
        // 103-106 and 106-110, each end exclusive.
        part.from = dataBegin + length * k / count;
        part.to = dataBegin + length * (k + 1) / count;
        m_parts.push_back(part);
    }
}

bool JpegRestarts::scan(int k)
{
    Part &part = m_parts[size_t(k)];
    const qsizetype size = m_file.bytes().size();
    // The 0xFF of a marker whose code opens the part lies just before it.
    qsizetype at = k > 0 ? part.from - 1 : part.from;
    std::vector<uchar> window(static_cast<size_t>(std::clamp<qsizetype>(size - at, 0, kWindowBytes)));
    while (at < part.to) {
        const qsizetype wanted = std::min(kWindowBytes, size - at);
        if (m_file.copy(m_file.bytes().constData() + at, wanted, window.data()) != wanted)
            return false;
        for (qsizetype i = 0;;) {
            const void *found = std::memchr(window.data() + i, kMarker, size_t(wanted - i));
            if (!found) {
                at += wanted;
                break;
            }
            i = static_cast<const uchar *>(found) - window.data();
            qsizetype j = i + 1;
            while (j < wanted && window[size_t(j)] == kMarker)
                ++j; // fill bytes before a marker
            if (j == wanted) {
                // The code lies past the window: read on from the first 0xFF, or from the last
                // when the window holds nothing else; a file ending in 0xFF holds no code.
                at = at + wanted >= size ? size : at + (i > 0 ? i : wanted - 1);
                break;
            }
            const qsizetype code = at + j;
            // The next part starts one byte early and so meets this code's 0xFF itself; recording
            // it here would count it twice.
            if (code >= part.to)
                return true;
            const uchar value = window[size_t(j)];
            if (value >= kRst0 && value <= kRst7) {
                part.restarts.append(code - 1);
                part.numbers.append(value - kRst0);
            } else if (value != 0) {
                // Nothing after this marker matters, as markers stops here too.
                part.other = code - 1;
                part.otherCode = value;
                return true;
            }
            i = j + 1;
        }
    }
    return true;
}

std::optional<QList<qsizetype>> JpegRestarts::markers() const
{
    QList<qsizetype> all;
    for (const Part &part : m_parts) {
        for (qsizetype n = 0; n < part.restarts.size(); ++n) {
            // The count so far gives the number due: after 10 markers the next must be 2.
            if (part.numbers[n] != all.size() % kRestartCycle)
                return std::nullopt;
            all.append(part.restarts[n]);
        }
        if (part.other >= 0)
            return part.otherCode == kEoi ? std::optional(all) : std::nullopt;
    }
    // No part met anything but restart markers, so the end of the image was not seen.
    return std::nullopt;
}
