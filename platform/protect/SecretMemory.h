#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <vector>

// Wiping of the buffers that held a clear secret, so that no copy outlives the call that
// needed it, and keeping the process out of core dumps while it holds one.
class SecretMemory
{
public:
    // While at least one lives, in any thread, the process is not dumpable: a crash leaves
    // no core and the user's other processes cannot read its memory, so the clear copies a
    // call makes (and those the libraries it calls make) never reach a file. When the last
    // one goes the process is dumpable again as it was before.
    class DumpShield
    {
    public:
        DumpShield();
        ~DumpShield();
        DumpShield(const DumpShield &) = delete;
        DumpShield &operator=(const DumpShield &) = delete;
    };

    // Overwrites the whole buffer text owns (its capacity, not only its size) with zeros
    // and leaves text empty. A buffer shared with other owners, or static text, is not
    // written: this owner only lets go of it, and the last owner must wipe it.
    static void wipe(QString &text);
    static void wipe(QByteArray &bytes);

    // Wipes the strings and byte arrays it was given when it goes out of scope, in the
    // order given, after everything declared later in the scope is gone. A shield is up
    // for as long as it lives.
    class Guard
    {
    public:
        Guard(std::initializer_list<QString *> texts, std::initializer_list<QByteArray *> bytes = {});
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        DumpShield m_shield;
        std::vector<QString *> m_texts;
        std::vector<QByteArray *> m_bytes;
    };
};
