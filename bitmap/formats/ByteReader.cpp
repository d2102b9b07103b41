/*
 * Takes numbers, byte runs and signatures from a view through one shared position. Each method
 * tests the bounds first and sets its output and the position only on success, so a failed read
 * can be followed by another from the same place.
 */
#include "bitmap/formats/ByteReader.h"

bool ByteReader::readU8(quint8 &value)
{
    if (remaining() < 1)
        return false;
    value = quint8(m_bytes[m_position++]);
    return true;
}

bool ByteReader::readU16Le(quint16 &value)
{
    if (remaining() < 2)
        return false;
    value = quint16(quint8(m_bytes[m_position]) | quint8(m_bytes[m_position + 1]) << 8);
    m_position += 2;
    return true;
}

bool ByteReader::readU32Le(quint32 &value)
{
    if (remaining() < 4)
        return false;
    value = 0;
    // Goes from the highest byte down, so each shift makes room for the next lower byte: 01 02 00
    // 00 gives 0x0201, or 513.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(m_bytes[m_position + i]);
    m_position += 4;
    return true;
}

bool ByteReader::readUintVar(quint32 &value)
{
    constexpr int kMaximumBytes = 4;
    quint32 result = 0;
    // The bytes 0x81 0x00 give 1 << 7 | 0 = 128. Data that ends inside the number, or a fourth
    // byte with its top bit still set, leaves the loop and fails.
    for (int i = 0; i < kMaximumBytes && m_position + i < m_bytes.size(); ++i) {
        const quint8 byte = quint8(m_bytes[m_position + i]);
        result = result << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            m_position += i + 1;
            value = result;
            return true;
        }
    }
    return false;
}

bool ByteReader::readBytes(qsizetype count, QByteArrayView &bytes)
{
    // A negative count would pass the comparison with remaining(), so it is refused separately.
    // The result is a view into the same bytes, not a copy.
    if (count < 0 || remaining() < count)
        return false;
    bytes = m_bytes.sliced(m_position, count);
    m_position += count;
    return true;
}

bool ByteReader::expect(QByteArrayView expected)
{
    if (remaining() < expected.size() || m_bytes.sliced(m_position, expected.size()) != expected)
        return false;
    m_position += expected.size();
    return true;
}

bool ByteReader::seek(qsizetype position)
{
    if (position < 0 || position > m_bytes.size())
        return false;
    m_position = position;
    return true;
}
