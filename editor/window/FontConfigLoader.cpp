/*
 * Runs FcInit on a thread started at construction; wait joins it once and returns the stored
 * result.
 */
#include "editor/window/FontConfigLoader.h"

#include <fontconfig/fontconfig.h>

FontConfigLoader::FontConfigLoader()
    : m_thread([this] { m_loaded = FcInit() == FcTrue; })
{
}

FontConfigLoader::~FontConfigLoader()
{
    wait();
}

bool FontConfigLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_loaded;
}
