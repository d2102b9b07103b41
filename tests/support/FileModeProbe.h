#pragma once

#include <QString>

#include <sys/types.h>

// The permission bits tests compare, and the umask they run a step under.
class FileModeProbe
{
public:
    // The permission bits of path itself (a link is not followed); 0 when it is missing.
    static mode_t of(const QString &path);

    // Sets the process's umask while it lives (programs started meanwhile inherit it).
    class Umask
    {
    public:
        explicit Umask(mode_t mask);
        ~Umask();
        Umask(const Umask &) = delete;
        Umask &operator=(const Umask &) = delete;

    private:
        mode_t m_previous;
    };
};
