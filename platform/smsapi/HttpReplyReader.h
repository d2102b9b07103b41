#pragma once

#include <QByteArray>
#include <QString>

// Reads one HTTP/1.1 reply from the bytes of a connection as they arrive, with caps on its
// size: the head (status line and header lines, interim 1xx replies and a chunked body's
// trailer included) at most kMaxHead bytes, a chunk size line at most kMaxChunkLine bytes,
// and the body at most the cap given, whether it is framed by Content-Length, by chunks or
// by the end of the connection. Every byte is looked at a bounded number of times, so the
// time taken grows linearly with the bytes fed, whatever they are.
class CHttpReplyReader
{
public:
    static constexpr qsizetype kMaxHead = 16 * 1024;
    static constexpr qsizetype kMaxChunkLine = 1024;

    enum class State {
        NeedMore,     // the reply is not complete yet
        Complete,     // status and body are read; later bytes are ignored
        Bad,          // not an HTTP/1.x reply (problem() says why)
        HeadTooLarge, // the head went beyond kMaxHead
        BodyTooLarge, // the body (announced or received) went beyond the cap
    };

    explicit CHttpReplyReader(qsizetype bodyCap);

    // Takes the next bytes of the connection. Once the state is no longer NeedMore,
    // further bytes are ignored.
    State feed(const char *data, qsizetype size);
    // The connection has ended: completes a body framed by the end of the connection;
    // any other unfinished reply becomes Bad.
    State finish();

    State state() const { return m_state; }
    // True once any byte of the reply has come.
    bool replyStarted() const { return m_headBytes > 0; }
    int status() const { return m_status; }
    QByteArray body() const { return m_body; }
    // For Bad: what is wrong with the reply.
    QString problem() const { return m_problem; }

private:
    enum class Phase { Head, FixedBody, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Done };

    // Collects bytes up to the next line feed into m_line; true when a line is complete.
    // `cap` counts the bytes of the line against `used`.
    bool takeLine(const char *&at, const char *end, qsizetype cap, qsizetype &used, State overflow);
    void headLine(QByteArray line);
    void statusLine(const QByteArray &line);
    void headerLine(const QByteArray &line);
    void headEnded();
    void chunkSizeLine(const QByteArray &line);
    void takeBody(const char *&at, qsizetype count);
    void fail(State state, const QString &problem = QString());

    qsizetype m_bodyCap;
    State m_state = State::NeedMore;
    Phase m_phase = Phase::Head;
    QString m_problem;
    QByteArray m_line;
    qsizetype m_headBytes = 0;
    qsizetype m_chunkLineBytes = 0;
    bool m_statusSeen = false;
    int m_status = 0;
    qint64 m_contentLength = -1;
    bool m_chunked = false;
    qint64 m_remaining = 0;
    QByteArray m_body;
};
