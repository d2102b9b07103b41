#pragma once

#include <thread>

// Reads the system's font configuration (every configuration file and the font caches) on
// a thread of its own. The window's first text needs it, and reading it takes about as long
// as the application's connection to the display, so the program starts the loader before
// it creates the application object and lets the two run side by side. The loader is
// waited for before any widget is built, so that nothing else uses the font configuration
// while it is read.
class FontConfigLoader
{
public:
    // Starts reading.
    FontConfigLoader();
    // Waits for the reading to end.
    ~FontConfigLoader();

    FontConfigLoader(const FontConfigLoader &) = delete;
    FontConfigLoader &operator=(const FontConfigLoader &) = delete;

    // Returns once the configuration is read; true when it could be.
    bool wait();

private:
    bool m_loaded = false; // written by the thread, read after it ended
    std::thread m_thread;
};
