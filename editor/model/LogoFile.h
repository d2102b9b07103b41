#pragma once

#include "editor/model/FileReport.h"
#include "bitmap/ImageKind.h"

#include <QByteArray>
#include <QString>

class PixelGrid;

// Logo files (".vtl") and picture files (".vtp"): nothing but the grid's bit string, 1040 or
// 2048 ASCII bytes without line break or terminator.
class LogoFile
{
public:
    struct SaveResult {
        bool written = false;
        QString path;   // the file written (or meant to be written)
        QString error;  // why it was not written; empty when written
        FileReport report; // empty when written
    };

    enum class LoadStatus {
        Loaded,
        WrongLength, // the file is not exactly the kind's length; nothing loaded
        Unreadable,  // missing, not a regular file, or it could not be read; nothing loaded
    };

    struct LoadResult {
        LoadStatus status = LoadStatus::Unreadable;
        // Pixel bytes that were neither "0" nor "1"; they were loaded as on.
        int strayBytes = 0;
        QString statusText; // the status line text after a load
        QString error;      // detail of a failure, for diagnostics
        FileReport report;  // what to show after a failure; empty after a load
        bool loaded() const { return status == LoadStatus::Loaded; }
    };

    // ".vtl" for a logo, ".vtp" for a picture.
    static QString extension(ImageKind kind);
    // Writes the grid's bit string to exactly this path; choosing the name, extension
    // included, is the caller's. The file is replaced atomically: a failed write (a full
    // disk among them) leaves any old file as it was. A path that is not a regular file (a
    // link, a FIFO, a device, a folder) or is another user's file in a shared sticky folder
    // is refused; the report and the error say why.
    static SaveResult save(const QString &path, const PixelGrid &grid);
    // The bytes save() writes for grid.
    static QByteArray bytes(const PixelGrid &grid);
    // Fills the grid from a file of exactly the grid kind's length: the first 32 bytes are
    // skipped unread, then each byte "0" gives OffColour and any other byte gives on. On any
    // failure the grid is left exactly as it was.
    static LoadResult load(const QString &path, PixelGrid &grid);

private:
    static LoadResult failure(LoadStatus status, const QString &error);
    static int fill(PixelGrid &grid, const QByteArray &bytes);
};
