#pragma once

#include <QFont>
#include <QList>

#include <memory>
#include <thread>

class QThread;

// Does the start-up's font work that is not bound to the thread that draws, on a thread of its
// own, while the main thread does something else.
//
// First the system's font configuration (every configuration file and the font caches): the
// window's first text needs it, and reading it takes about as long as the application's
// connection to the display, so the program starts the loader before it creates the
// application object. The configuration is waited for before the application builds its
// font list, so that nothing else uses it while it is read.
//
// Then, once the application object exists, the application's font list and the fallback
// families of the fonts the window shows, which Qt keeps once for all threads, while the window
// builds its first controls. Only what Qt shares between threads is worth preparing: each
// thread loads and draws its own copies of the fonts themselves.
class FontLoader
{
public:
    // Starts reading the font configuration.
    FontLoader();
    // Waits for the thread; must run before the application object ends.
    ~FontLoader();

    FontLoader(const FontLoader &) = delete;
    FontLoader &operator=(const FontLoader &) = delete;

    // Returns once the font configuration is read; true when it could be.
    bool waitForConfiguration();
    // With the application object made and the configuration read: prepares the font list
    // and the fallback families of fonts.
    void prepare(const QList<QFont> &fonts);
    // Returns once everything started is done.
    void wait();

private:
    bool m_configured = false; // written by the thread, read after it ended
    std::thread m_configuration;
    // A Qt thread, so that the fonts it loads for itself are released when it ends.
    std::unique_ptr<QThread> m_preparation;
};
