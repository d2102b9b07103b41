#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <vector>

// Wiping of the buffers that held a clear secret, so that no copy outlives the call that
// needed it.
class SecretMemory
{
public:
    // Overwrites the whole buffer text owns (its capacity, not only its size) with zeros
    // and leaves text empty. A buffer shared with other owners, or static text, is not
    // written: this owner only lets go of it, and the last owner must wipe it.
    static void wipe(QString &text);
    static void wipe(QByteArray &bytes);

    // Wipes the strings and byte arrays it was given when it goes out of scope, in the
    // order given, after everything declared later in the scope is gone.
    class Guard
    {
    public:
        Guard(std::initializer_list<QString *> texts, std::initializer_list<QByteArray *> bytes = {});
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        std::vector<QString *> m_texts;
        std::vector<QByteArray *> m_bytes;
    };
};
