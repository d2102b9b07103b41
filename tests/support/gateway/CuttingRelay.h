#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A relay on 127.0.0.1 for tests that makes a server end at a known point of a client's
// work. It passes the first `whole` connections to the server's port, byte for byte, one
// after another; when the next one arrives it calls `cut` (which ends the server and
// returns once it is gone), stops listening and resets that connection, so that it meets a
// server gone mid-request and every later one finds nothing listening. For a client that
// opens one connection per request. Runs on a thread of its own.
class CuttingRelay
{
public:
    CuttingRelay(quint16 serverPort, int whole, std::function<void()> cut);
    ~CuttingRelay();
    CuttingRelay(const CuttingRelay &) = delete;
    CuttingRelay &operator=(const CuttingRelay &) = delete;

    // Listens on a free loopback port; false when that fails.
    bool listen();
    quint16 port() const { return m_port; }

private:
    void run();
    void pass(int client) const;
    void stopListening();

    const quint16 m_serverPort;
    const int m_whole;
    const std::function<void()> m_cut;
    std::mutex m_mutex;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_ending{false};
    std::thread m_thread;
};
