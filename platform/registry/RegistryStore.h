#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

// The values of one store file, read through QSettings and kept with the file's state (see
// FileState; a link is not followed): the file is read again as soon as that state differs,
// and every time while it was changed within the last second. A store another user could
// have planted or changed (see FileTrust) is refused on every read: it is reported on the
// warning channel, naming the file, and reads as missing. Safe to use from any thread.
class RegistryStore
{
public:
    // Every value of the store by its QSettings key ("Vantiro/2.0/Application/Path"); none
    // when the file is missing or refused.
    static std::optional<QHash<QString, QVariant>> values(const QString &storeFile);
};
