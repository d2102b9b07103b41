#pragma once

#include <QStringList>

#include <optional>

// The convert command for the common photo: JPEGs (files named .jpg, .jpeg, .jpe or .jfif that
// hold one) converted into our own logo or picture files, one into a file or several into a
// folder, with no option but the kind, moves, inversion, the network, --accept-truncated and
// the folder's --format. It runs on Qt Core alone, before the conversion commands are loaded:
// they take every other conversion and any failure, so that a photo's conversion loads none
// of the platform's image libraries. The files it writes are the ones the conversion commands
// would write.
class PhotoCommand
{
public:
    // The exit status of the conversion the arguments of convert ask for; nothing, with
    // nothing written, when they ask for one this command does not make or it fails.
    static std::optional<int> run(const QStringList &arguments);
};
