#pragma once

#include <QString>

// Per-user protection of secrets (passwords) stored in shared files.
//
// The key is a random secret-box key in the user's configuration directory
// (<XDG_CONFIG_HOME>/Corvisk/vantiro.key, mode 0600), created on first use and read from the
// file at each use, in a folder made private to the user. Only a regular file of this user
// of the key's size, opened without following a link, that neither group nor others may
// write, is a key; any other is refused with a warning naming the file. One that others may
// only read is made private first and is not used where that fails. A protected value is "dp1:" followed by base64(nonce ||
// ciphertext); only the same user with the same key file can turn it back. The functions
// wipe the clear copies they make and are thread-safe.
class DataProtection
{
public:
    // The protected form of plain. Returns false (and leaves *out alone) when no key can be
    // loaded or created; the caller must then not store the secret.
    static bool protect(const QString &plain, QString *out);

    // The text a stored value stands for, in *plain: a protected value is opened with the
    // user's key; any other text is the value itself. False, with *plain empty, when a
    // protected value cannot be opened (no key, another user's key, a broken key file, a
    // truncated or garbled value): the caller must not go on as if the value were empty.
    static bool unprotect(const QString &stored, QString *plain);
    // As above, with a value that cannot be opened read as the empty string.
    static QString unprotect(const QString &stored);

    // True when stored carries the protected prefix.
    static bool isProtected(const QString &stored);

    // Where this user's key is kept.
    static QString keyFilePath();
};
