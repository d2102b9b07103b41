#pragma once

#include <QByteArray>
#include <QHash>

// Reads one HTTP/1.1 request from the bytes of a connection as they arrive, with strict
// caps: a head (request line and headers) of at most kMaxHead bytes, a body of at most
// kMaxBody bytes given by Content-Length. Chunked bodies are not accepted.
class HttpRequestReader
{
public:
    static constexpr qsizetype kMaxHead = 8 * 1024;
    static constexpr qsizetype kMaxBody = 64 * 1024;

    enum class State { NeedMore, Complete, Bad };

    // Takes more bytes; the result tells whether the request is complete. Once Complete or
    // Bad, further bytes are ignored.
    State feed(const QByteArray &bytes);

    State state() const { return m_state; }
    // For Bad: the status to answer with (400, 411, 413, 431, 501) and its reason phrase.
    int errorStatus() const { return m_errorStatus; }
    QByteArray errorReason() const { return reasonPhrase(m_errorStatus); }

    // The reason phrase of a status line for the statuses the gateway and its proxy answer.
    static QByteArray reasonPhrase(int status);

    QByteArray method() const { return m_method; }
    QByteArray target() const { return m_target; }
    // A header's value (name in any case), or a null array when absent.
    QByteArray header(const QByteArray &name) const { return m_headers.value(name.toLower()); }
    // All headers in arrival order, with their names as sent.
    const QList<QPair<QByteArray, QByteArray>> &headers() const { return m_headerList; }
    QByteArray body() const { return m_body; }

private:
    State parseHead(qsizetype headEnd);
    State takeBody();
    State bad(int status);

    QByteArray m_buffer;
    State m_state = State::NeedMore;
    bool m_headDone = false;
    qsizetype m_bodyLength = 0;
    int m_errorStatus = 0;
    QByteArray m_method;
    QByteArray m_target;
    QHash<QByteArray, QByteArray> m_headers;
    QList<QPair<QByteArray, QByteArray>> m_headerList;
    QByteArray m_body;
};
