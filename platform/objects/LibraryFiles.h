#pragma once

#include <QString>
#include <QStringList>

// The library files below a folder, at any depth, sorted by path. Hidden entries (a name
// starting with a dot) are passed over and hidden folders not entered; links to library
// files count, links to folders are not followed; folders that cannot be read are passed
// over. Only the file names are looked at here: what a file holds is the reader's matter.
class LibraryFiles
{
public:
    static QStringList below(const QString &folder);
};
