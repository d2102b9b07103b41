/*
 * Converts one input file into one output file by way of an ImageDocument. The input takes one of
 * three paths: a logo file is read and its grid copied, a 1-bit PNG or BMP that fits is taken over
 * as a logo file, and anything else goes through PictureSteps, which drives the editor's
 * converter. The paths meet again in convert, where the request's finishing edits are applied and
 * the document is written. Errors travel as text, with an empty string for success. Document,
 * raster and converter are created anew for each conversion.
 */
#include "cli/FileConversion.h"

#include "cli/LibraryMessages.h"
#include "editor/import/DrawingRaster.h"
#include "editor/import/ImageConverter.h"
#include "editor/import/LogoFileFormats.h"
#include "editor/model/ImageDocument.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

using Format = LogoFileFormats::Format;

// Extensions that name a picture as often as a logo file.
bool mayBePicture(std::optional<Format> format)
{
    // An extension that names no logo format also counts as a possible picture, so a JPEG, for
    // example, gets to the picture conversion.
    return !format || *format == Format::Bmp || *format == Format::Png;
}

// Whether a PNG or BMP that reads as a logo file holds a 1-bit image; the bitmap reader
// takes no other.
bool holdsOneBit(const QString &path, Format format)
{
    if (format == Format::Bmp)
        return true;
    // Asks the image reader for the stored pixel format without decoding the image. The format is
    // fixed to PNG, so the content is not used to pick another decoder.
    QImageReader reader(path, "png");
    reader.setDecideFormatFromContent(false);
    // An 8-bit PNG does not pass, even if all its pixels are black or white.
    return reader.imageFormat() == QImage::Format_Mono;
}

// The logo file a PNG or BMP holds: a 1-bit image that fits the kind asked for, when no
// option asks for a picture's conversion. Nothing when it is to be converted as a picture.
std::optional<FormatResult> pictureFormatLogo(const QString &input, Format format, const ConversionRequest &request)
{
    // Tested first, so the file is not read as a logo when an option already settles that it is a
    // picture.
    if (request.needsPicture())
        return std::nullopt;
    const FormatResult read = LogoFileFormats::readFile(input);
    // A grid read as a picture holds more rows than a logo has.
    const bool fits = request.kind != ImageKind::Logo || read.value().kind() == ImageKind::Logo;
    // Failing a test here is no error. The caller gets nothing back and converts the file as a
    // picture.
    if (!read.ok() || !fits || !holdsOneBit(input, format))
        return std::nullopt;
    return read;
}

// The grid of a logo file, widened to a picture when a picture is asked for.
PixelGrid gridAs(const PixelGrid &grid, ImageKind kind)
{
    PixelGrid result(kind);
    // A 72 x 14 logo put into a 72 x 28 picture fills rows 0 to 13 and leaves the rest as the new
    // grid has them. Only rows are checked against the result, because both kinds are 72 columns
    // wide.
    for (int row = 0; row < grid.height() && row < result.height(); ++row)
        for (int col = 0; col < grid.width(); ++col)
            result.set(row, col, grid.at(row, col));
    return result;
}

QString kindName(ImageKind kind)
{
    return kind == ImageKind::Logo ? QStringLiteral("a logo") : QStringLiteral("a picture");
}

QString loadFailure(const QString &path, const PictureLoadResult &result)
{
    switch (result.status()) {
    case PictureLoadResult::Status::NotDecoded:
        return QStringLiteral("%1: not a picture that can be read").arg(path);
    case PictureLoadResult::Status::LowOnResources:
        // The shift by 20 turns bytes into MiB, so 268435456 would read as 256.
        return QStringLiteral("%1: the picture is too large: decoding it would take more than the %2 MiB allowed")
            .arg(path)
            .arg(PictureFile::DecodeLimitBytes >> 20);
    case PictureLoadResult::Status::CutShort:
        return QStringLiteral("%1: the file ends before its picture does (--accept-truncated converts the part it holds)")
            .arg(path);
    default:
        // The remaining statuses carry their own message; simplified puts it on one line for the
        // terminal.
        return QStringLiteral("%1: %2").arg(path, result.report().message.simplified());
    }
}

// Whether a load lets the conversion go on: a cut-short picture only when the request takes it.
bool usable(const PictureLoadResult &result, const ConversionRequest &request)
{
    // The status is checked in place of ok() so that a cut-short picture can be let through on
    // request.
    return result.status() == PictureLoadResult::Status::Loaded
        || (result.status() == PictureLoadResult::Status::CutShort && request.acceptCutShort);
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

    // Loads the picture as a logo whatever the request says, and converts it again for the picture
    // kind if that is wanted, the way the window's kind switch follows Open Image. Returns the
    // reason for a failure, or an empty string.
    QString open(const QString &path, const ConversionRequest &request)
    {
        PictureLoadResult result
            = m_document.rewrite(ImageKind::Logo, [&](PixelGrid &logo) { return m_converter.openImage(path, logo); });
        if (!usable(result, request))
            return loadFailure(path, result);
        if (request.kind == ImageKind::Picture) {
            // The document changes kind before the rewrite, which names the same kind.
            m_document.switchKind(ImageKind::Picture);
            result = m_document.rewrite(ImageKind::Picture, [&](PixelGrid &grid) { return m_converter.convertForKind(grid); });
        }
        // After a kind switch this judges the second conversion; otherwise it repeats the test
        // already passed above.
        return usable(result, request) ? QString() : loadFailure(path, result);
    }

    void threshold(int position)
    {
        // Works on the document's current kind, so open must have settled that first.
        m_document.rewrite(m_document.kind(),
                           [&](PixelGrid &grid) { m_converter.setFullPosition(position, grid); });
    }

    QString stretch(QSize size)
    {
        // One edit per axis, width before height, as in the source view's two fields. A failure on
        // the width leaves the height untried. No grid is passed, so the new size shows in the
        // document only through a later clip.
        for (const auto &[axis, value] : {std::pair{ImageConverter::Axis::Horizontal, size.width()},
                                          std::pair{ImageConverter::Axis::Vertical, size.height()}}) {
            const PictureLoadResult result = m_converter.stretchChanged(axis, value);
            if (!result.ok())
                return loadFailure(m_converter.imagePath(), result);
        }
        return QString();
    }

    // A click in clip mode at the rectangle's top left corner, in the source view; the cells
    // right of and below the rectangle are then turned off.
    QString clip(const QRect &area, std::optional<int> threshold)
    {
        // The request counts from the view's corner, while the converter wants a point in its own
        // coordinates. For a view starting at 10,20, a clip at 5,6 becomes the point 15,26.
        const EdgeRect view = m_converter.sourceView();
        const QPoint point = QPoint(view.left, view.top) + area.topLeft();
        // A start outside the clip area is refused before the converter or the document is
        // touched. The message gives the last valid offsets, hence the minus 1: a reach 100 wide
        // ends at 99.
        if (!m_converter.clipArea().contains(point)) {
            const EdgeRect reach = m_converter.clipArea();
            return QStringLiteral("--clip: %1,%2 lies outside the part of the picture a clip can start in (0,0 to %3,%4)")
                .arg(area.x())
                .arg(area.y())
                .arg(reach.width() - 1)
                .arg(reach.height() - 1);
        }
        // Without a threshold in the request the clip uses the full image's position, so the clip
        // and the whole picture are cut at the same level.
        m_converter.setClippedPosition(threshold.value_or(m_converter.fullPosition()));
        m_document.rewrite(m_document.kind(), [&](PixelGrid &grid) {
            // This is a toggle, so a second clip on the same object would switch the mode back;
            // convertPicture makes one call at most.
            m_converter.toggleClipMode(grid);
            m_converter.clipAt(point, grid);
            // The click knows only a starting point, not a size. For a clip of 20 x 10 the cells
            // in columns 0 to 19 and rows 0 to 9 stay; a rectangle larger than the grid clears
            // nothing.
            for (int row = 0; row < grid.height(); ++row)
                for (int col = 0; col < grid.width(); ++col)
                    if (row >= area.height() || col >= area.width())
                        grid.set(row, col, PixelGrid::OffColour);
        });
        return QString();
    }

private:
    // Must stay declared before the converter, which is constructed with it: members are built in
    // this order and destroyed in reverse.
    DrawingRaster m_raster{ImageConverter::RasterExtent};
    ImageConverter m_converter;
    ImageDocument &m_document;
};

// The order matters: the threshold acts on the opened picture, and the stretch has to come before
// the clip, whose coordinates refer to the stretched view. After an error the remaining steps are
// skipped.
QString convertPicture(const QString &input, const ConversionRequest &request, ImageDocument &document)
{
    PictureSteps steps(document);
    QString error = steps.open(input, request);
    if (error.isEmpty() && request.threshold)
        steps.threshold(*request.threshold);
    if (error.isEmpty() && request.stretch)
        error = steps.stretch(*request.stretch);
    if (error.isEmpty() && request.clip)
        error = steps.clip(*request.clip, request.threshold);
    return error;
}

void takeGrid(const PixelGrid &read, ImageDocument &document)
{
    // The kind is switched first so that the grid being rewritten has the same kind as the one
    // copied into it.
    document.switchKind(read.kind());
    document.rewrite(read.kind(), [&](PixelGrid &grid) { grid.copyFrom(read); });
}

QString takeLogoFile(const QString &input, const FormatResult &read, const ConversionRequest &request,
                     ImageDocument &document)
{
    // Unlike a 1-bit PNG or BMP, a logo file is not widened to a picture; a kind other than its
    // own is an error.
    if (request.kind && *request.kind != read.value().kind())
        return QStringLiteral("%1 holds %2, not %3").arg(input, kindName(read.value().kind()), kindName(*request.kind));
    if (request.needsPicture())
        return QStringLiteral("%1 is a logo file: --threshold, --clip and --stretch apply only to pictures").arg(input);
    takeGrid(read.value().grid, document);
    // Set before finish runs, so a network in the request replaces the file's and otherwise this
    // one stays.
    document.setNetwork(read.value().network);
    return QString();
}

} // namespace

QString FileConversion::run(const QString &input, const QString &output, const ConversionRequest &request,
                            AtomicBatch *batch)
{
    // Created before the conversion so that it is there while the libraries work; its text is
    // added only to a failure.
    const LibraryMessages messages;
    const QString error = convert(input, output, request, batch);
    return error.isEmpty() ? error : messages.appendedTo(error);
}

QString FileConversion::convert(const QString &input, const QString &output, const ConversionRequest &request,
                                AtomicBatch *batch)
{
    // The output's name is checked before the input is opened, so a wrong extension costs no
    // decoding.
    if (!LogoFileFormats::formatOf(output))
        return QStringLiteral("%1: the extension names no logo or picture file format").arg(output);
    if (!QFileInfo(input).isFile())
        return QStringLiteral("%1: no such file").arg(input);

    ImageDocument document;
    QString error;
    const std::optional<Format> format = LogoFileFormats::formatOf(input);
    // With an extension that belongs to logo files alone, a failed read is final and the file is
    // not tried as a picture.
    if (!mayBePicture(format)) {
        const FormatResult read = LogoFileFormats::readFile(input);
        error = read.ok() ? takeLogoFile(input, read, request, document)
                          : QStringLiteral("%1: %2").arg(input, read.message());
    } else if (const auto logo = format ? pictureFormatLogo(input, *format, request) : std::nullopt) {
        // Takes the kind asked for, or else the file's own. No network is taken over on this path,
        // so only the request can supply one.
        takeGrid(gridAs(logo->value().grid, request.kind.value_or(logo->value().kind())), document);
    } else {
        error = convertPicture(input, request, document);
    }
    if (!error.isEmpty())
        return error;

    // Reached only without an error, so a failed conversion leaves the output alone.
    request.finish(document);
    const QString written = LogoFileFormats::writeFile(output, document.currentGrid(), document.network(), batch);
    return written.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(output, written);
}
