/*
 * Builds the filter strings of the file dialogs and settles which name a save goes to. Load and
 * save filters put the own format first, then one pair for each foreign format that can hold the
 * kind. savePath checks the same table, so a foreign extension is kept only where its format holds
 * the kind.
 */
#include "editor/window/LogoFileFilters.h"

#include "editor/import/LogoFileFormats.h"
#include "editor/import/PictureFormats.h"
#include "editor/model/LogoFile.h"

namespace {

using Format = LogoFileFormats::Format;

// The filters of the other tools' formats that hold the kind, in the order of the table.
QString peerFilters(ImageKind kind)
{
    QString filters;
    for (const LogoFileFormats::Entry &entry : LogoFileFormats::formats()) {
        if (LogoFileFormats::isOwn(entry.format) || !LogoFileFormats::holds(entry.format, kind))
            continue;
        const QString pattern = QLatin1Char('*') + QLatin1StringView(entry.extension);
        // Each pair ends in a single bar; load and save add the second one that closes the whole
        // filter.
        filters += QStringLiteral("%1 (%2)|%2|").arg(QString::fromLatin1(entry.description), pattern);
    }
    return filters;
}

} // namespace

QString LogoFileFilters::openImage()
{
    QStringList patterns;
    for (const QString &extension : PictureFormats::extensions())
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("Image files|%1||").arg(patterns.join(QLatin1Char(';')));
}

QString LogoFileFilters::load(ImageKind kind)
{
    const QString own = kind == ImageKind::Logo ? QStringLiteral("Vantiro Logo files (*.vtl) | *.vtl|")
                                                : QStringLiteral("Vantiro Picture Message Files (*.vtp)|*.vtp|");
    return own + peerFilters(kind) + QLatin1Char('|');
}

QString LogoFileFilters::save(ImageKind kind)
{
    const QString own = kind == ImageKind::Logo ? QStringLiteral("Vantiro Logo files (*.vtl)|*.vtl|")
                                                : QStringLiteral("Vantiro Picture files (*.vtp)|*.vtp|");
    return own + peerFilters(kind) + QLatin1Char('|');
}

QString LogoFileFilters::savePath(const QString &chosen, ImageKind kind)
{
    // A path of no known format, or of one that cannot hold the kind, gets the own extension.
    const std::optional<Format> format = LogoFileFormats::formatOf(chosen);
    return format && !LogoFileFormats::isOwn(*format) && LogoFileFormats::holds(*format, kind)
               ? chosen
               : ownSavePath(chosen, kind);
}

QString LogoFileFilters::ownSavePath(const QString &chosen, ImageKind kind)
{
    const QString extension = LogoFile::extension(kind);
    // Appended, not substituted: with the extension ".vtl", "a.bmp" becomes "a.bmp.vtl", while
    // "a.VTL" is left alone.
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

bool LogoFileFilters::isPeerFormat(const QString &path)
{
    const std::optional<Format> format = LogoFileFormats::formatOf(path);
    return format && !LogoFileFormats::isOwn(*format);
}
