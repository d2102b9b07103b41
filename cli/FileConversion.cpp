#include "cli/FileConversion.h"

#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "editor/import/LogoFileFormats.h"
#include "editor/model/ImageDocument.h"

#include <QFileInfo>

namespace {

using Format = LogoFileFormats::Format;

// Extensions that name a picture as often as a logo file.
bool mayBePicture(const QString &path)
{
    const std::optional<Format> format = LogoFileFormats::formatOf(path);
    return !format || *format == Format::Bmp || *format == Format::Png;
}

QString kindName(ImageKind kind)
{
    return kind == ImageKind::Logo ? QStringLiteral("a logo") : QStringLiteral("a picture");
}

QString loadFailure(const QString &path, const LoadResult &result)
{
    if (!result.hasReport())
        return QStringLiteral("%1: not a picture that can be read").arg(path);
    return QStringLiteral("%1: %2").arg(path, result.report().message.simplified());
}

// The editor's conversion of a picture, step by step as the window would call it.
class PictureSteps
{
public:
    explicit PictureSteps(ImageDocument &document)
        : m_converter(m_raster)
        , m_document(document)
    {
    }

    QString open(const QString &path, ImageKind kind)
    {
        LoadResult result
            = m_document.rewrite(ImageKind::Logo, [&](PixelGrid &logo) { return m_converter.openImage(path, logo); });
        if (result.ok() && kind == ImageKind::Picture) {
            m_document.switchKind(kind);
            result = m_document.rewrite(kind, [&](PixelGrid &grid) { return m_converter.convertForKind(grid); });
        }
        return result.ok() ? QString() : loadFailure(path, result);
    }

    void threshold(int position)
    {
        m_document.rewrite(m_document.kind(),
                           [&](PixelGrid &grid) { m_converter.setFullPosition(position, grid); });
    }

    QString stretch(QSize size)
    {
        for (const auto &[axis, value] : {std::pair{ImageConverter::Axis::Horizontal, size.width()},
                                          std::pair{ImageConverter::Axis::Vertical, size.height()}}) {
            const LoadResult result = m_converter.stretchChanged(axis, value);
            if (!result.ok())
                return loadFailure(m_converter.imagePath(), result);
        }
        return QString();
    }

    // A click in clip mode at the rectangle's top left corner, in the source view; the cells
    // right of and below the rectangle are then turned off.
    QString clip(const QRect &area, std::optional<int> threshold)
    {
        const EdgeRect view = m_converter.sourceView();
        const QPoint point = QPoint(view.left, view.top) + area.topLeft();
        if (!m_converter.clipArea().contains(point)) {
            const EdgeRect reach = m_converter.clipArea();
            return QStringLiteral("--clip: %1,%2 lies outside the part of the picture a clip can start in (0,0 to %3,%4)")
                .arg(area.x())
                .arg(area.y())
                .arg(reach.width() - 1)
                .arg(reach.height() - 1);
        }
        m_converter.setClippedPosition(threshold.value_or(m_converter.fullPosition()));
        m_document.rewrite(m_document.kind(), [&](PixelGrid &grid) {
            m_converter.toggleClipMode(grid);
            m_converter.clipAt(point, grid);
            for (int row = 0; row < grid.height(); ++row)
                for (int col = 0; col < grid.width(); ++col)
                    if (row >= area.height() || col >= area.width())
                        grid.set(row, col, PixelGrid::OffColour);
        });
        return QString();
    }

private:
    DrawingRaster m_raster;
    ImageConverter m_converter;
    ImageDocument &m_document;
};

QString convertPicture(const QString &input, const ConversionRequest &request, ImageDocument &document)
{
    PictureSteps steps(document);
    QString error = steps.open(input, request.kind.value_or(ImageKind::Logo));
    if (error.isEmpty() && request.threshold)
        steps.threshold(*request.threshold);
    if (error.isEmpty() && request.stretch)
        error = steps.stretch(*request.stretch);
    if (error.isEmpty() && request.clip)
        error = steps.clip(*request.clip, request.threshold);
    return error;
}

QString takeLogoFile(const QString &input, const FormatResult &read, const ConversionRequest &request,
                     ImageDocument &document, std::optional<NetworkCode> &network)
{
    if (request.kind && *request.kind != read.kind())
        return QStringLiteral("%1 holds %2, not %3").arg(input, kindName(read.kind()), kindName(*request.kind));
    if (request.needsPicture())
        return QStringLiteral("%1 is a logo file: --threshold, --clip and --stretch apply only to pictures").arg(input);
    document.switchKind(read.kind());
    document.rewrite(read.kind(), [&](PixelGrid &grid) { grid.copyFrom(read.grid); });
    network = read.network;
    return QString();
}

} // namespace

QString FileConversion::run(const QString &input, const QString &output, const ConversionRequest &request)
{
    if (!LogoFileFormats::formatOf(output))
        return QStringLiteral("%1: the extension names no logo or picture file format").arg(output);
    if (!QFileInfo(input).isFile())
        return QStringLiteral("%1: no such file").arg(input);

    ImageDocument document;
    std::optional<NetworkCode> network;
    QString error;
    const bool picture = mayBePicture(input);
    if (picture && request.needsPicture()) {
        error = convertPicture(input, request, document);
    } else if (const FormatResult read = LogoFileFormats::readFile(input); read.ok()) {
        error = takeLogoFile(input, read, request, document, network);
    } else {
        error = picture ? convertPicture(input, request, document) : QStringLiteral("%1: %2").arg(input, read.error);
    }
    if (!error.isEmpty())
        return error;

    for (MoveDirection direction : request.moves)
        document.move(direction);
    if (request.invert)
        document.invert();
    if (request.network)
        network = request.network;
    const QString written = LogoFileFormats::writeFile(output, document.currentGrid(), network);
    return written.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(output, written);
}
