#include "editor/model/FileReport.h"

FileReport FileReport::converter(const QString &heading, const QString &message, int picture)
{
    return FileReport{QStringLiteral("Vantiro Logo Converter"), heading, message, kButtonsOk, picture};
}

FileReport FileReport::readError(const QString &message, int picture)
{
    return converter(QStringLiteral("Read Image Error"), message, picture);
}

FileReport FileReport::notAnImageFile()
{
    return readError(QStringLiteral("The image file specified is not a valid windows image file"));
}
