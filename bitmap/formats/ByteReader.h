#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// A cursor over the bytes of a file that never reads past their end: every read either
// takes the whole field or fails, leaving the cursor where it was.
class ByteReader
{
public:
    explicit ByteReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_bytes.size() - m_position; }
    bool atEnd() const { return remaining() == 0; }

    bool readU8(quint8 &value);
    bool readU16Le(quint16 &value);
    bool readU32Le(quint32 &value);
    // A multi-byte integer of 7 bits per byte, most significant group first, each byte but
    // the last with its top bit set; at most four bytes (values below 2^28).
    bool readUintVar(quint32 &value);
    // The next count bytes (count >= 0).
    bool readBytes(qsizetype count, QByteArrayView &bytes);
    // True when the next bytes are exactly expected; they are then consumed.
    bool expect(QByteArrayView expected);
    // Moves to an absolute position within the bytes (the end included).
    bool seek(qsizetype position);

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};
