#pragma once

#include "bitmap/Result.h"
#include "bitmap/formats/FormatResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>

class AtomicBatch;

// Every logo file format the system reads and writes, chosen by the file's extension (any
// case): our own ".vtl" (logo) and ".vtp" (picture), and ".otb", ".nol", ".ngg", ".nlm",
// ".bmp", ".wbmp" and ".png". One table names each format's extension, description, the
// kinds it holds, reader and writer; the editor's file filters and the command line's help
// are made from it.

class LogoFileFormats
{
public:
    enum class Format { Logo, Picture, OtaBitmap, OperatorLogo, GroupGraphic, LogoManager, Bmp, Wbmp, Png };

    enum class Holds { Logos, Pictures, Both };

    // A reader on a file's bytes; a writer of a grid (with the network an operator logo
    // carries) into bytes.
    using Reader = FormatResult (*)(QByteArrayView bytes);
    using Writer = Result<QByteArray> (*)(const PixelGrid &grid, const std::optional<NetworkCode> &network);

    struct Entry {
        Format format;
        const char *extension;   // dot included
        const char *description; // plural, as a file dialog's filter names it
        Holds holds;
        Reader read;   // null for our own formats, which are read from their path
        Writer write;  // null for our own formats, which are written as their bit string
    };

    // Files above this size are refused unread: no logo file comes near it.
    static constexpr qint64 kMaximumFileSize = 1 << 20;

    // The table, our own formats first.
    static std::span<const Entry> formats();
    static const Entry &entry(Format format);
    // The format can hold a grid of this kind.
    static bool holds(Format format, ImageKind kind);
    // Our own ".vtl" or ".vtp" rather than another tool's format.
    static bool isOwn(Format format);

    // The format of a path's extension; nothing for an extension of no format.
    static std::optional<Format> formatOf(const QString &path);
    // The extension of a format, dot included.
    static QString extension(Format format);

    // Reads the file at path in the format of its extension. Fails with a readable reason
    // for an unknown extension, a missing, unreadable or oversized file, a ".vtl" or ".vtp"
    // of the wrong length, and anything the format's reader refuses.
    static FormatResult readFile(const QString &path);
    // Writes the grid to exactly this path in the format of its extension, replacing the
    // file atomically as AtomicFile does (links, FIFOs, devices and folders are refused);
    // returns the reason when nothing was written (empty on success). An
    // operator logo file needs a valid network code, ".vtl" takes only logos and ".vtp"
    // only pictures; the other formats ignore network. With a batch the file is added to it
    // and takes its place when the batch is committed.
    static QString writeFile(const QString &path, const PixelGrid &grid,
                             std::optional<NetworkCode> network = std::nullopt, AtomicBatch *batch = nullptr);
    // The bytes writeFile() writes to path, or the reason it cannot.
    static Result<QByteArray> encodeFile(const QString &path, const PixelGrid &grid,
                                         std::optional<NetworkCode> network);

    // The readers of the formats that are not our own, on a file's bytes.
    static FormatResult read(Format format, QByteArrayView bytes);
    // The bytes of the grid in one of those formats, or the reason it cannot be written.
    static Result<QByteArray> encode(Format format, const PixelGrid &grid, std::optional<NetworkCode> network);
};
