#pragma once

#include <QString>

// Per-user protection of secrets (passwords) stored in shared files.
//
// The key is a random secret-box key in the user's configuration directory
// (<XDG_CONFIG_HOME>/Corvisk/vantiro.key, mode 0600), created on first use. A protected
// value is "dp1:" followed by base64(nonce || ciphertext); only the same user with the same
// key file can turn it back. All functions are thread-safe.
class DataProtection
{
public:
    // The protected form of plain. Returns false (and leaves *out alone) when no key can be
    // loaded or created; the caller must then not store the secret.
    static bool protect(const QString &plain, QString *out);

    // The text a stored value stands for: a protected value is opened with the user's key;
    // any other text is the value itself. A protected value that cannot be opened (another
    // user's key, no key, truncated or garbled) gives the empty string.
    static QString unprotect(const QString &stored);

    // True when stored carries the protected prefix.
    static bool isProtected(const QString &stored);

    // Where this user's key is kept.
    static QString keyFilePath();
};
