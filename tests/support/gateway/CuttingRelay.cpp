/*
 * Accepts loopback connections one at a time on its own thread, relays the first m_whole of them
 * to the server, then cuts the next one off. listen() must succeed before port() means anything,
 * and it starts run(), which hands each connection to pass() and finally calls m_cut. m_listener
 * is closed from either the relay thread or the destructor, so stopListening() swaps it to -1
 * under the mutex and a second call does nothing.
 */
#include "tests/support/gateway/CuttingRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Closes with a reset instead of an orderly end, as a process killed mid-request leaves it.
void reset(int socket)
{
    // Lingering switched on with a time of zero makes close() drop unsent data and send a reset.
    const linger now{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(socket);
}

} // namespace

CuttingRelay::CuttingRelay(quint16 serverPort, int whole, std::function<void()> cut)
    : m_serverPort(serverPort), m_whole(whole), m_cut(std::move(cut))
{
}

CuttingRelay::~CuttingRelay()
{
    // Set before the shutdown, so that run() sees it as soon as its accept returns. The join below
    // still waits for a connection inside pass() until both sides have ended.
    m_ending = true;
    {
        // Wakes an accept still waiting.
        const std::lock_guard lock(m_mutex);
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR);
    }
    if (m_thread.joinable())
        m_thread.join();
    stopListening();
}

// From here on a connection finds nothing listening.
void CuttingRelay::stopListening()
{
    const std::lock_guard lock(m_mutex);
    if (m_listener >= 0)
        ::close(std::exchange(m_listener, -1));
}

bool CuttingRelay::listen()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose a free port; getsockname() then reads back which one it was.
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread(&CuttingRelay::run, this);
    return true;
}

void CuttingRelay::run()
{
    // One turn more than m_whole: with m_whole 2, turns 0 and 1 are relayed and turn 2 makes the
    // cut.
    for (int i = 0; i <= m_whole; ++i) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0 || m_ending)
            break;
        if (i < m_whole) {
            pass(client);
            ::close(client);
            continue;
        }
        // The client stays connected while m_cut runs. The listener closes before the reset, so a
        // client that retries on the reset already finds nothing listening.
        m_cut();
        stopListening();
        reset(client);
    }
}

// Copies each side's bytes to the other until both have ended.
void CuttingRelay::pass(int client) const
{
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(m_serverPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (server >= 0)
            ::close(server);
        return;
    }
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    const int other[2] = {server, client};
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        if (::poll(ends, 2, -1) < 0)
            break;
        for (int side = 0; side < 2; ++side) {
            if (ends[side].fd < 0 || !(ends[side].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char bytes[4096];
            const ssize_t got = ::read(ends[side].fd, bytes, sizeof bytes);
            if (got > 0 && ::send(other[side], bytes, size_t(got), MSG_NOSIGNAL) == got)
                continue;
            // This side has ended (or the other cannot take more): the other is told so.
            ::shutdown(other[side], SHUT_WR);
            // poll() skips a negative descriptor, so this side is no longer read while the other
            // direction carries on.
            ends[side].fd = -1;
        }
    }
    ::close(server);
}
