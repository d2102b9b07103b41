/*
 * Turns the bytes of a connection, in pieces of whatever size they come, into one HTTP/1.x reply
 * held to size caps. feed() drives a state machine: m_phase says whether the next bytes are a line
 * or body data, and the handlers of finished lines move the phase on. m_state is the outcome; once
 * it leaves NeedMore, feed() takes nothing more and finish() changes nothing. The caller must call
 * finish() when the connection ends, since a body with neither length nor chunks is complete only
 * then.
 */
#include "platform/smsapi/HttpReplyReader.h"

#include <cstring>
#include <utility>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A header field name is a token: no white space, no separators that would hide another
// header in it.
bool isFieldName(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        // The range test must come first: strchr also matches the terminating NUL, so a zero byte
        // is caught by `c <= ' '`. Bytes from 128 up fail one of the first two tests whether char
        // is signed or not.
        if (c <= ' ' || c >= 127 || std::strchr("\"(),/:;<=>?@[\\]{}", c) != nullptr)
            return false;
    }
    return true;
}

// A decimal number of at most 18 digits, or -1.
qint64 decimal(const QByteArray &text)
{
    // 18 digits stay below the qint64 limit of about 9.2e18, so the loop can't overflow.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A hexadecimal number of at most 15 digits, or -1.
qint64 hexadecimal(const QByteArray &text)
{
    // 15 hex digits are 60 bits, so the value fits a qint64 and is never negative.
    if (text.isEmpty() || text.size() > 15)
        return -1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 16);
    // toLongLong() accepts a sign, which a chunk size must not have.
    return ok && !text.startsWith('+') && !text.startsWith('-') ? value : -1;
}

} // namespace

CHttpReplyReader::CHttpReplyReader(qsizetype bodyCap)
    : m_bodyCap(bodyCap)
{
}

CHttpReplyReader::State CHttpReplyReader::feed(const char *data, qsizetype size)
{
    const char *at = data;
    const char *const end = data + size;
    // Each pass consumes at least one byte or changes the state, so the loop ends. This relies on
    // m_remaining being above 0 whenever FixedBody or ChunkData is entered.
    while (m_state == State::NeedMore && at < end) {
        switch (m_phase) {
        case Phase::Head:
        case Phase::Trailer:
            // A line may span several feed() calls; m_line keeps the partial text until the line
            // feed comes. The exchange empties it before the line is handled, so the next line
            // starts clean.
            if (takeLine(at, end, kMaxHead, m_headBytes, State::HeadTooLarge))
                headLine(std::exchange(m_line, QByteArray()));
            break;
        case Phase::ChunkSize:
        case Phase::ChunkEnd:
            if (takeLine(at, end, kMaxChunkLine, m_chunkLineBytes, State::Bad)) {
                // The chunk line cap is per line, so its count starts again here, while
                // m_headBytes runs on through head and trailer.
                m_chunkLineBytes = 0;
                chunkSizeLine(std::exchange(m_line, QByteArray()));
            }
            break;
        case Phase::FixedBody:
        case Phase::ChunkData:
            takeBody(at, qsizetype(qMin<qint64>(m_remaining, end - at)));
            break;
        case Phase::UntilClose:
            takeBody(at, end - at);
            break;
        case Phase::Done:
            break;
        }
    }
    return m_state;
}

CHttpReplyReader::State CHttpReplyReader::finish()
{
    if (m_state != State::NeedMore)
        return m_state;
    if (m_phase == Phase::UntilClose) {
        m_phase = Phase::Done;
        // After an interim reply m_statusSeen is false again, but m_headBytes is not 0, so that
        // case gets the second message.
        m_state = State::Complete;
    } else if (!m_statusSeen && m_headBytes == 0) {
        fail(State::Bad, QStringLiteral("the connection closed without a reply"));
    } else {
        fail(State::Bad, QStringLiteral("the connection closed before the reply was complete"));
    }
    return m_state;
}

bool CHttpReplyReader::takeLine(const char *&at, const char *end, qsizetype cap, qsizetype &used, State overflow)
{
    const auto *feedChar = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
    const char *stop = feedChar ? feedChar + 1 : end;
    // The cap is tested before anything is copied, line ending included: with a cap of 1024 and
    // 1000 used, 30 more bytes fail and m_line stays as it was.
    if (used + (stop - at) > cap) {
        fail(overflow, QStringLiteral("a line of the reply is longer than %1 bytes").arg(cap));
        return false;
    }
    used += stop - at;
    m_line.append(at, stop - at);
    at = stop;
    if (!feedChar)
        return false;
    // The ending is looked for in m_line, not in the new bytes, because the carriage return may
    // have come with an earlier feed().
    m_line.chop(m_line.endsWith("\r\n") ? 2 : 1);
    return true;
}

void CHttpReplyReader::headLine(QByteArray line)
{
    if (m_phase == Phase::Trailer) {
        if (line.isEmpty()) {
            m_phase = Phase::Done;
            m_state = State::Complete;
        }
    } else if (!m_statusSeen) {
        statusLine(line);
    } else if (line.isEmpty()) {
        headEnded();
    } else {
        headerLine(line);
    }
}

void CHttpReplyReader::statusLine(const QByteArray &line)
{
    // The length test guards the indexing that follows; "HTTP/1.1 200" is exactly 12 characters,
    // and a reason phrase needs a space after them.
    const bool wellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) && line[8] == ' '
                            && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11])
                            && (line.size() == 12 || line[12] == ' ');
    const int status = wellFormed ? (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0') : 0;
    // Catches both the 0 of a malformed line and codes such as 099.
    if (status < 100)
        return fail(State::Bad, QStringLiteral("the answer is not an HTTP/1.x reply"));
    m_statusSeen = true;
    m_status = status;
}

void CHttpReplyReader::headerLine(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    // Without a colon, indexOf() gives -1 and left() the whole line; `colon <= 0` refuses that and
    // an empty name.
    if (colon <= 0 || !isFieldName(name))
        return fail(State::Bad, QStringLiteral("the reply has a header line that is not a header"));
    const QByteArray lower = name.toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (lower == "content-length") {
        const qint64 length = decimal(value);
        // A repeated Content-Length passes only when it gives the same number; 5 followed by 6 is
        // refused.
        if (length < 0 || (m_contentLength >= 0 && length != m_contentLength))
            return fail(State::Bad, QStringLiteral("the reply's Content-Length is not one number"));
        m_contentLength = length;
    } else if (lower == "transfer-encoding") {
        if (value.toLower() != "chunked")
            return fail(State::Bad, QStringLiteral("the reply's transfer coding is not supported"));
        m_chunked = true;
    }
}

void CHttpReplyReader::headEnded()
{
    if (m_status >= 100 && m_status < 200) {
        // An interim reply: the final one follows, and its head counts against the same cap.
        if (m_status == 101)
            return fail(State::Bad, QStringLiteral("the gateway switched protocols"));
        // The interim reply's framing must not apply to the final one. The phase stays Head, so
        // the next line is read as a status line.
        m_statusSeen = false;
        m_contentLength = -1;
        m_chunked = false;
        return;
    }
    // These statuses have no body whatever their headers announce, so they are tested before the
    // framing fields.
    if (m_status == 204 || m_status == 304) {
        m_phase = Phase::Done;
        m_state = State::Complete;
    } else if (m_chunked) {
        m_phase = Phase::ChunkSize;
    } else if (m_contentLength > m_bodyCap) {
        fail(State::BodyTooLarge);
    } else if (m_contentLength == 0) {
        // Completed here because feed() acts only on a further byte, which might never come.
        m_phase = Phase::Done;
        m_state = State::Complete;
    } else if (m_contentLength > 0) {
        m_remaining = m_contentLength;
        m_phase = Phase::FixedBody;
    } else {
        m_phase = Phase::UntilClose;
    }
}

void CHttpReplyReader::chunkSizeLine(const QByteArray &line)
{
    // Chunk data is followed by an empty line; anything else there means the data and its size
    // disagree.
    if (m_phase == Phase::ChunkEnd) {
        if (!line.isEmpty())
            return fail(State::Bad, QStringLiteral("a chunk of the reply is longer than announced"));
        m_phase = Phase::ChunkSize;
        return;
    }
    // Anything after a semicolon is dropped: "1A;x=1" gives 26.
    const qsizetype extension = line.indexOf(';');
    const qint64 size = hexadecimal((extension < 0 ? line : line.left(extension)).trimmed());
    if (size < 0)
        return fail(State::Bad, QStringLiteral("the reply has a chunk size that is not a number"));
    if (size == 0) {
        m_phase = Phase::Trailer;
    } else if (size > m_bodyCap - m_body.size()) {
        fail(State::BodyTooLarge);
    } else {
        m_remaining = size;
        m_phase = Phase::ChunkData;
    }
}

void CHttpReplyReader::takeBody(const char *&at, qsizetype count)
{
    // Announced sizes were checked earlier, so this test matters for UntilClose. A piece that
    // would pass the cap is not added even in part.
    if (m_body.size() + count > m_bodyCap)
        return fail(State::BodyTooLarge);
    m_body.append(at, count);
    at += count;
    m_remaining -= count;
    if (m_phase == Phase::FixedBody && m_remaining == 0) {
        m_phase = Phase::Done;
        m_state = State::Complete;
    } else if (m_phase == Phase::ChunkData && m_remaining == 0) {
        m_phase = Phase::ChunkEnd;
    }
}

void CHttpReplyReader::fail(State state, const QString &problem)
{
    m_state = state;
    m_problem = problem;
    m_phase = Phase::Done;
}
