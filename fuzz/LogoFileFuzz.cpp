// Logo and picture files: any bytes either load into a grid of the file's kind or leave the
// grid exactly as it was, and a loaded grid saves and loads back unchanged.

#include "fuzz/FuzzSandbox.h"

#include "bitmap/BitString.h"
#include "editor/model/LogoFile.h"
#include "bitmap/PixelGrid.h"

namespace {

// A grid that differs from every grid a load can give (its cells are neither OffColour nor
// on), so that any change by a failed load shows.
PixelGrid markedGrid(ImageKind kind)
{
    PixelGrid grid(kind);
    grid.fill(PixelGrid::White);
    return grid;
}

void loadAs(ImageKind kind, const QString &path, qsizetype size)
{
    PixelGrid grid = markedGrid(kind);
    const LogoFile::LoadResult result = LogoFile::load(path, grid);
    if (!result.loaded()) {
        FuzzSandbox::check(grid == markedGrid(kind), "a failed load changed the grid");
        FuzzSandbox::check(!result.report.isEmpty(), "a failed load has nothing to report");
        return;
    }
    FuzzSandbox::check(size == BitString::length(kind), "a file of the wrong length was loaded");
    FuzzSandbox::check(result.report.isEmpty(), "a load reports a failure");

    const LogoFile::SaveResult saved = LogoFile::save(FuzzSandbox::instance().path(QStringLiteral("saved")), grid);
    FuzzSandbox::check(saved.written, "a loaded grid could not be saved");
    PixelGrid again = markedGrid(kind);
    FuzzSandbox::check(LogoFile::load(saved.path, again).loaded() && again == grid,
                       "a saved grid does not load back unchanged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSandbox::instance().writeFile(QStringLiteral("input.vtl"), FuzzSandbox::bytes(data, size));
    loadAs(ImageKind::Logo, path, qsizetype(size));
    loadAs(ImageKind::Picture, path, qsizetype(size));
    return 0;
}
