/*
 * Turns an opened JPEG file into a picture within the shared memory budget: the header gives the
 * sizes, the reservation must be granted, and only then are pixels decoded.
 */
#include "editor/photo/JpegFile.h"

#include "editor/photo/JpegDecoder.h"
#include "editor/photo/PageBuffer.h"

#include <QFile>

JpegFile::Read JpegFile::read(QFile &file, int threads)
{
    Read read;
    PageBuffer bytes;
    if (!bytes.open(file)) {
        read.status = Status::LowOnResources;
        return read;
    }
    JpegDecoder decoder(bytes);
    if (!decoder.readHeader())
        return read;
    read.declared = decoder.size();
    // Each axis is limited on its own, so 1000 x 100 is kept as 231 x 100.
    read.kept = keptSize(read.declared);
    decoder.setTarget(read.kept != read.declared ? read.kept : QSize());
    read.reservation = DecodeBudget::shared().reserve(decoder.decodeBytes());
    if (!read.reservation.granted()) {
        read.status = Status::LowOnResources;
        return read;
    }
    read.picture = decoder.decode(threads);
    if (!read.picture.isNull())
        read.status = decoder.cutShort() ? Status::CutShort : Status::Decoded;
    return read;
}
