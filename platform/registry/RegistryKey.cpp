/*
 * Maps backslash-separated registry paths onto groups inside a pair of INI files, and reads,
 * writes and removes string values there. The factories split a path into a store file and its
 * groups, and the constructor then settles whether the key is open, which queries, writes and
 * removals check first. Lookups go through the values RegistryStore keeps, while changes open
 * QSettings directly after checking the file. Both store paths are fixed at opening, so a later
 * change of the environment does not move a key.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/files/FileModes.h"
#include "platform/files/FileTrust.h"
#include "platform/registry/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>

namespace {

const QChar kSeparator = QLatin1Char('\\');

// Empty parts are dropped, so leading, trailing and doubled separators do not matter: "\A\\B\"
// gives A and B.
QStringList splitPath(const QString &path)
{
    return path.split(kSeparator, Qt::SkipEmptyParts);
}

QString machineConfigDir()
{
    // An unset variable, or one holding only colons, gives an empty list and so the default
    // folder.
    const QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.first();
}

QString userConfigDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// A store file is read only when it is there and no other user can have planted or changed
// it; a refused one is reported by name and treated as missing.
bool trusted(const QString &storeFile)
{
    // exists() follows links and is false for a dangling one, so links are asked for separately:
    // they go on to the check below instead of passing silently as missing.
    if (storeFile.isEmpty() || (!QFileInfo::exists(storeFile) && !QFileInfo(storeFile).isSymLink()))
        return false;
    const QString problem = FileTrust::settingsFileProblem(storeFile);
    if (problem.isEmpty())
        return true;
    FileTrust::reportRefused(QStringLiteral("The registry store"), storeFile, problem);
    return false;
}

} // namespace

RegistryKey::RegistryKey(const QString &storeName, const QStringList &groups, const QString &machineStore,
                         const QString &userStore)
    : m_storeName(storeName)
    , m_groups(groups)
    , m_machineStore(machineStore)
    , m_userStore(userStore)
{
    // The order matters because writable() may create folders. A key found in either store opens
    // without that, and the per-user folder is not made when the machine-wide store is writable.
    m_open = existsIn(machineStoreFile()) || existsIn(userStoreFile()) || writable(machineStoreFile())
             || writable(userStoreFile());
}

RegistryKey RegistryKey::createMachineKey(const QString &path)
{
    const QStringList parts = splitPath(path);
    // The second and third parts name the file, so a shorter path has no store.
    // "SOFTWARE\A\B\C\2.0" gives A/B.ini with the groups C and 2.0.
    if (parts.size() < 3 || parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) != 0)
        return {};
    // Parts become pieces of a file path, where a slash would add a level and ".." would climb out
    // of the configuration folder.
    for (const QString &part : parts) {
        if (part.contains(QLatin1Char('/')) || part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    }
    const QString storeName = parts.at(1) + QLatin1Char('/') + parts.at(2) + QLatin1String(".ini");
    const QString userDir = userConfigDir();
    // Without a user folder the path stays empty, which existsIn() and writable() must get as "no
    // store"; joining anyway would give a path at the file system root.
    return RegistryKey(storeName, parts.mid(3), machineConfigDir() + QLatin1Char('/') + storeName,
                       userDir.isEmpty() ? QString() : userDir + QLatin1Char('/') + storeName);
}

RegistryKey RegistryKey::createSubKey(const QString &subPath) const
{
    const QStringList parts = splitPath(subPath);
    if (!m_open || parts.isEmpty())
        return {};
    for (const QString &part : parts) {
        // QSettings separates groups with a slash, so a part containing one would reach a deeper
        // key than the path says.
        if (part.contains(QLatin1Char('/')))
            return {};
    }
    return RegistryKey(m_storeName, m_groups + parts, m_machineStore, m_userStore);
}

void RegistryKey::close()
{
    m_open = false;
}

QString RegistryKey::machineStoreFile() const
{
    return m_machineStore;
}

QString RegistryKey::userStoreFile() const
{
    return m_userStore;
}

// An empty name gives the path of the key itself, which existsIn() needs. Groups C and 2.0 with
// the name Path give "C/2.0/Path".
QString RegistryKey::settingsKey(const QString &name) const
{
    QStringList parts = m_groups;
    if (!name.isEmpty())
        parts.append(name);
    return parts.join(QLatin1Char('/'));
}

bool RegistryKey::existsIn(const QString &storeFile) const
{
    const std::optional<QHash<QString, QVariant>> values = RegistryStore::values(storeFile);
    if (!values)
        return false;
    if (m_groups.isEmpty())
        return true;
    const QString key = settingsKey(QString());
    // The closing slash keeps siblings apart: for the key "C/2", a stored "C/2/Path" counts but
    // "C/20/Path" does not.
    const QString below = key + QLatin1Char('/');
    return values->contains(key) || std::any_of(values->keyBegin(), values->keyEnd(), [&](const QString &stored) {
               return stored.startsWith(below);
           });
}

// Not a pure test: for a missing file it creates the folders leading to it, though not the file
// itself.
bool RegistryKey::writable(const QString &storeFile) const
{
    if (storeFile.isEmpty())
        return false;
    const QFileInfo file(storeFile);
    if (file.exists() || file.isSymLink())
        return trusted(storeFile) && file.isWritable();
    // The store's folder is made on demand; the key is creatable where that works.
    if (!FileModes::makeFolders(file.absolutePath(), folderMode(storeFile)))
        return false;
    return QFileInfo(file.absolutePath()).isWritable();
}

// The machine-wide store is read by every user; a user's own store by that user alone.
mode_t RegistryKey::folderMode(const QString &storeFile) const
{
    return storeFile == machineStoreFile() ? FileModes::kSharedFolder : FileModes::kPrivateFolder;
}

mode_t RegistryKey::fileMode(const QString &storeFile) const
{
    return storeFile == machineStoreFile() ? FileModes::kSharedFile : FileModes::kPrivateFile;
}

RegistryKey::Status RegistryKey::queryString(const QString &name, QString *value, qsizetype bufferChars) const
{
    if (!m_open)
        return Status::NotFound;
    // The first store that has the name decides. A per-user value of the wrong type or too long is
    // reported as such, not skipped in favour of the machine-wide one.
    for (const QString &storeFile : {userStoreFile(), machineStoreFile()}) {
        const std::optional<QHash<QString, QVariant>> values = RegistryStore::values(storeFile);
        const QString key = settingsKey(name);
        if (!values || !values->contains(key))
            continue;
        const QVariant stored = values->value(key);
        if (stored.typeId() != QMetaType::QString)
            return Status::WrongType;
        const QString text = stored.toString();
        // One place is kept for the terminator: five characters need bufferChars of 6, and with 5
        // the answer is MoreData.
        if (text.size() >= bufferChars)
            return Status::MoreData;
        *value = text;
        return Status::Ok;
    }
    return Status::NotFound;
}

RegistryKey::Status RegistryKey::setString(const QString &name, const QString &value, Store where) const
{
    if (!m_open || name.isEmpty())
        return Status::NotFound;
    // The store is compared first, so a PerUser write never creates machine-wide folders.
    const bool machineWide = where == Store::Preferred && writable(machineStoreFile());
    const QString storeFile = machineWide ? machineStoreFile() : userStoreFile();
    if (!writable(storeFile) || !FileModes::makeFile(storeFile, fileMode(storeFile)))
        return Status::WriteFailed;
    QSettings store(storeFile, QSettings::IniFormat);
    store.setValue(settingsKey(name), value);
    // QSettings would otherwise write later; syncing now lets status() tell whether this write
    // succeeded.
    store.sync();
    return store.status() == QSettings::NoError ? Status::Ok : Status::WriteFailed;
}

RegistryKey::Status RegistryKey::removeValue(const QString &name, const QString &value) const
{
    if (!m_open || name.isEmpty())
        return Status::NotFound;
    bool held = false;
    for (const QString &storeFile : {machineStoreFile(), userStoreFile()}) {
        // QSettings is opened directly here, without the check RegistryStore makes, so the file
        // has to pass it first.
        if (!trusted(storeFile))
            continue;
        QSettings store(storeFile, QSettings::IniFormat);
        const QString key = settingsKey(name);
        // A value that now has another text is left alone and does not count as held.
        if (!store.contains(key) || store.value(key).toString() != value)
            continue;
        held = true;
        if (!writable(storeFile))
            return Status::WriteFailed;
        store.remove(key);
        store.sync();
        if (store.status() != QSettings::NoError)
            return Status::WriteFailed;
    }
    return held ? Status::Ok : Status::NotFound;
}
