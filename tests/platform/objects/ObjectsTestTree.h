#pragma once

#include <QString>

// Where the test object libraries were built (an installation-like tree of their own), and
// scratch trees assembled from copies of them.
class ObjectsTestTree
{
public:
    // The built tree: Plugins/Test/ holds the object library, Components/ the plugin that
    // is not an object library, Controls/Nested/Deeper/ the library that cannot be loaded.
    static QString root();
    static QString objectLibrary();
    static QString notAFactory();
    static QString unloadable();

    // Copies file into dir/subdir (created as needed) and returns the copy's path.
    static QString copyInto(const QString &file, const QString &dir, const QString &subdir);
    // Writes text into dir/subdir/name (created as needed) and returns the file's path.
    static QString writeFile(const QString &dir, const QString &subdir, const QString &name, const QByteArray &text);
};
