#pragma once

#include "platform/files/FileState.h"

#include <QString>

// Whether a file another user could have planted, or could change, is used. A settings file
// (the registry store, Config.xml, the key) is used only when it is a regular file reached
// without following a link, owned by the current user or by root, and writable by neither
// its group nor others. An object library is loaded only when the same holds for it and for
// every folder from its own up to the installation directory; the library itself may be
// reached through a link whose target passes.
//
// Each check gives the reason in words ("it is a symbolic link", …), or the empty string
// when the file may be used.
class FileTrust
{
public:
    // The checks on the settings file at path; a missing file is "it does not exist".
    static QString settingsFileProblem(const QString &path);
    // The same checks on a file already opened without following a link.
    static QString openFileProblem(int fd);
    // The same checks on the state of an entry taken without following a link (or of a file
    // opened without following one).
    static QString entryProblem(const FileState &entry);
    // The checks on the library at path and its folders up to installDir (included); a
    // library outside installDir is refused.
    static QString libraryProblem(const QString &path, const QString &installDir);

    // The logging category of refusals. Programs that quiet other messages still show these:
    // a refused file is the user's to look at.
    static constexpr char kRefusalCategory[] = "vantiro.refused";
    // Reports on that category that the file is not used, and why; what names the file's
    // role ("The registry store").
    static void reportRefused(const QString &what, const QString &path, const QString &problem);
};
