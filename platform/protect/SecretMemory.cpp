/*
 * Overwrites secrets in memory and keeps the process non-dumpable while any DumpShield exists. The
 * shields share one counted state under a mutex: the first saves the dumpable flag and clears it,
 * the last puts it back. Guard keeps pointers, not copies, and wipes their targets when it is
 * destroyed, so these must be non-null and outlive it.
 */
#include "platform/protect/SecretMemory.h"

#include <sodium.h>

#include <mutex>
#include <sys/prctl.h>

namespace {

// How many shields are up, and whether the process was dumpable before the first.
struct ShieldState {
    std::mutex lock;
    int count = 0;
    int dumpableBefore = 1;
};

ShieldState &shieldState()
{
    static ShieldState state;
    return state;
}

} // namespace

SecretMemory::DumpShield::DumpShield()
{
    ShieldState &state = shieldState();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.count++ == 0) {
        state.dumpableBefore = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    }
}

SecretMemory::DumpShield::~DumpShield()
{
    ShieldState &state = shieldState();
    const std::lock_guard<std::mutex> guard(state.lock);
    // A saved 0 means that the process was not dumpable before, and a negative value that the
    // query failed; the flag is then left alone.
    if (--state.count == 0 && state.dumpableBefore > 0)
        ::prctl(PR_SET_DUMPABLE, state.dumpableBefore, 0, 0, 0);
}

void SecretMemory::wipe(QString &text)
{
    // A buffer shared with another string is not zeroed, since that would destroy the other's text
    // too; only this reference is dropped. The capacity is used because characters of an earlier,
    // longer text may remain beyond the current length.
    if (text.isDetached())
        sodium_memzero(const_cast<QChar *>(text.constData()), size_t(text.capacity()) * sizeof(QChar));
    text = QString();
}

void SecretMemory::wipe(QByteArray &bytes)
{
    if (bytes.isDetached())
        sodium_memzero(const_cast<char *>(bytes.constData()), size_t(bytes.capacity()));
    bytes = QByteArray();
}

SecretMemory::Guard::Guard(std::initializer_list<QString *> texts, std::initializer_list<QByteArray *> bytes)
    : m_texts(texts), m_bytes(bytes)
{
}

SecretMemory::Guard::~Guard()
{
    for (QString *text : m_texts)
        wipe(*text);
    for (QByteArray *bytes : m_bytes)
        wipe(*bytes);
}
