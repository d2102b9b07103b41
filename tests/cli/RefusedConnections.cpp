// A library to preload into vantiro: every connection is refused, as a user's preloaded
// wrapper (one that sends connections through a SOCKS proxy, say) takes them over.

#include <cerrno>

#include <sys/socket.h>

extern "C" int connect(int, const struct sockaddr *, socklen_t)
{
    errno = ECONNREFUSED;
    return -1;
}
