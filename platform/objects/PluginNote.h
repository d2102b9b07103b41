#pragma once

#include <QCborMap>
#include <QString>

#include <optional>

// The metadata a Qt plug-in library carries in its ELF note (owner "qt-project!", the
// QPluginMetaData header, then the CBOR map of Q_PLUGIN_METADATA), read with a few small
// reads from the front of the file: the plug-in loader maps the whole library and walks its
// section table for the same bytes. A file whose note is missing, damaged or of another
// metadata version gives nothing, and the caller asks the loader instead.
class PluginNote
{
public:
    // What the library's metadata file lists (what the loader gives as its "MetaData"
    // object), or nothing.
    static std::optional<QCborMap> metaDataOf(const QString &path);
};
