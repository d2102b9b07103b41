#pragma once

#include <QString>

#include <memory>

class LoopbackServerThread;

// A hostile gateway on 127.0.0.1 for tests: it reads each request's head and answers with a
// reply that never ends, until the client goes away. Runs on its own thread.
class FloodingServer
{
public:
    enum class Flood {
        Headers,    // a status line, then header lines for ever
        HeaderLine, // a status line, then one header line that never ends
        Chunks,     // a chunked body of 1-byte chunks for ever
    };
    enum class Pace {
        Fast, // as fast as the connection takes it
        Slow, // one small piece every 10 ms, so no size cap is reached in a short time limit
    };

    FloodingServer(Flood flood, Pace pace);
    ~FloodingServer();
    FloodingServer(const FloodingServer &) = delete;
    FloodingServer &operator=(const FloodingServer &) = delete;

    // Listens on a free loopback port; false when that fails.
    bool listen();
    // http://127.0.0.1:<port>
    QString baseUrl() const;

private:
    std::unique_ptr<LoopbackServerThread> m_server;
};
