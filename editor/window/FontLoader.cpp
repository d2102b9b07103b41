#include "editor/window/FontLoader.h"

#include <QFontMetrics>
#include <QThread>

#include <fontconfig/fontconfig.h>

FontLoader::FontLoader()
    : m_configuration([this] { m_configured = FcInit() == FcTrue; })
{
}

FontLoader::~FontLoader()
{
    wait();
}

bool FontLoader::waitForConfiguration()
{
    if (m_configuration.joinable())
        m_configuration.join();
    return m_configured;
}

void FontLoader::prepare(const QList<QFont> &fonts)
{
    wait();
    // Measuring a font builds the font list once and the font's fallback families, both of
    // which the main thread then finds made.
    m_preparation.reset(QThread::create([fonts] {
        for (const QFont &font : fonts)
            QFontMetrics(font).height();
    }));
    m_preparation->start();
}

void FontLoader::wait()
{
    waitForConfiguration();
    if (m_preparation)
        m_preparation->wait();
}
