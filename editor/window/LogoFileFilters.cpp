#include "editor/window/LogoFileFilters.h"

#include "editor/import/LogoFileFormats.h"
#include "editor/import/PictureFormats.h"
#include "editor/model/LogoFile.h"

namespace {

using Format = LogoFileFormats::Format;

struct PeerFormat
{
    Format format;
    const char *description;
    bool logoOnly;
};

constexpr PeerFormat kPeerFormats[] = {
    {Format::OtaBitmap, "Over-the-air bitmaps", false}, {Format::OperatorLogo, "Operator logos", true},
    {Format::GroupGraphic, "Group graphics", false},     {Format::LogoManager, "Logo manager files", false},
    {Format::Bmp, "1-bit bitmaps", false},               {Format::Wbmp, "Wireless bitmaps", false},
    {Format::Png, "PNG images", false},
};

QString peerFilters(ImageKind kind)
{
    QString filters;
    for (const PeerFormat &peer : kPeerFormats) {
        if (peer.logoOnly && kind != ImageKind::Logo)
            continue;
        const QString pattern = QLatin1Char('*') + LogoFileFormats::extension(peer.format);
        filters += QStringLiteral("%1 (%2)|%2|").arg(QString::fromLatin1(peer.description), pattern);
    }
    return filters;
}

bool holds(Format format, ImageKind kind)
{
    for (const PeerFormat &peer : kPeerFormats)
        if (peer.format == format)
            return !peer.logoOnly || kind == ImageKind::Logo;
    return false;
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
    const std::optional<Format> format = LogoFileFormats::formatOf(chosen);
    return format && holds(*format, kind) ? chosen : ownSavePath(chosen, kind);
}

QString LogoFileFilters::ownSavePath(const QString &chosen, ImageKind kind)
{
    const QString extension = LogoFile::extension(kind);
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

bool LogoFileFilters::isPeerFormat(const QString &path)
{
    const std::optional<Format> format = LogoFileFormats::formatOf(path);
    return format && *format != Format::Logo && *format != Format::Picture;
}
