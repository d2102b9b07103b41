#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// One key of the machine-wide registry, kept in INI files through QSettings.
//
// A key path below the machine root has the form "SOFTWARE\<Company>\<Product>\<sub>\...".
// "SOFTWARE\<Company>\<Product>" names the store file <Company>/<Product>.ini and the rest
// are groups inside it, so "SOFTWARE\Corvisk\Tamsel\Vantiro\2.0\Application" value "Path"
// is the key "Vantiro/2.0/Application/Path" of Corvisk/Tamsel.ini.
//
// There are two stores of that file: the machine-wide one in the first XDG_CONFIG_DIRS
// entry (default /etc/xdg) and the per-user one in XDG_CONFIG_HOME (default ~/.config).
// Reads look in the per-user store first, then in the machine-wide one, so that a user's
// own installation wins over the machine's; writes go to the machine-wide store when it is
// writable and to the per-user store otherwise, the way the per-user virtualisation of a
// machine-wide registry behaves.
//
// A store file is used only when no other user can have planted or changed it (see
// FileTrust); a refused one is reported on the warning channel, naming the file, and counts
// as missing. Stores are created with their folders whatever the umask: the per-user one
// private to the user (0700 folders, a 0600 file), the machine-wide one readable by all
// (0755, 0644).
//
// Only plain strings are values: anything QSettings reads as another type (a list, a byte
// array, a variant) is "of another type". Objects are cheap to copy; each call looks at the
// stores afresh (RegistryStore reads a file again once it changed), from any thread.
class RegistryKey
{
public:
    // Outcome of a value query, as a registry reports it.
    enum class Status {
        Ok,
        NotFound,  // the key is closed or has no value of that name
        WrongType, // the value exists but is not a plain string
        MoreData,  // the value does not fit the caller's buffer
        WriteFailed,
    };

    // A closed key.
    RegistryKey() = default;

    // Opens the key at path (backslash separated) below the machine root, creating it when
    // it is missing. Creating succeeds where one of the two stores is writable; a key that
    // exists in neither store and cannot be created gives a closed key, as does a path
    // that does not name a store file.
    static RegistryKey createMachineKey(const QString &path);

    // Opens the key subPath (backslash separated) below this key, creating it when it is
    // missing, under the same rules. A closed key gives a closed key.
    RegistryKey createSubKey(const QString &subPath) const;

    // True while the key is open; queries and writes on a closed key find nothing.
    bool isOpen() const { return m_open; }
    // Closes this handle; the stored values stay.
    void close();

    // Reads the string value name into *value. bufferChars is the size of the caller's
    // buffer including the terminating character, so a value of bufferChars characters or
    // more gives MoreData. *value is set only on Ok.
    Status queryString(const QString &name, QString *value, qsizetype bufferChars) const;

    // Which store a write goes to.
    enum class Store {
        Preferred, // the machine-wide store when it is writable, else the per-user one
        PerUser,
    };

    // Stores a plain string value in the store chosen.
    Status setString(const QString &name, const QString &value, Store where = Store::Preferred) const;

    // Removes the value name from every store that holds it with exactly this text and can
    // be written; Ok when no store holds it so any more, NotFound when none held it.
    Status removeValue(const QString &name, const QString &value) const;

    // The full paths of the machine-wide and the per-user store files of this key, as they
    // were when it was opened; empty for a closed key made without a path.
    QString machineStoreFile() const;
    QString userStoreFile() const;

private:
    RegistryKey(const QString &storeName, const QStringList &groups, const QString &machineStore,
                const QString &userStore);

    QString settingsKey(const QString &name) const;
    bool existsIn(const QString &storeFile) const;
    bool writable(const QString &storeFile) const;
    mode_t folderMode(const QString &storeFile) const;
    mode_t fileMode(const QString &storeFile) const;

    QString m_storeName; // "<Company>/<Product>.ini"
    QStringList m_groups;
    // Where the two stores were when the key was opened.
    QString m_machineStore;
    QString m_userStore;
    bool m_open = false;
};
