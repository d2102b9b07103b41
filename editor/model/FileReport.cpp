/*
 * Builds read-failure reports under one fixed heading; the not-an-image case goes through
 * readError with its default Error tone.
 */
#include "editor/model/FileReport.h"

FileReport FileReport::readError(const QString &message, Tone tone)
{
    return FileReport{QStringLiteral("Read Image Error"), message, tone};
}

FileReport FileReport::notAnImageFile()
{
    return readError(QStringLiteral("The image file specified is not a valid windows image file"));
}
