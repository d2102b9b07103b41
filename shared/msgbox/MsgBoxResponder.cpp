/*
 * Keeps one process-wide atomic pointer to the responder that answers message boxes; while it is
 * null, current() falls back to its own static window responder.
 */
#include "shared/msgbox/MsgBoxResponder.h"

#include "shared/msgbox/MsgBoxWindowResponder.h"

#include <atomic>

namespace {

std::atomic<MsgBoxResponder *> g_installed{nullptr};

} // namespace

MsgBoxResponder &MsgBoxResponder::current()
{
    static MsgBoxWindowResponder production;
    MsgBoxResponder *installed = g_installed.load();
    return installed ? *installed : production;
}

void MsgBoxResponder::install(MsgBoxResponder *responder)
{
    g_installed.store(responder);
}
