/*
 * Collects the bytes of one request in m_buffer and moves from NeedMore to either Complete or Bad,
 * where it stays. feed() looks for the blank line that ends the head, lets parseHead() check and
 * store it once, then leaves the rest to takeBody() on this and later calls. An object serves a
 * single request: bytes beyond the announced body are dropped.
 */
#include "tools/gateway/HttpRequestReader.h"

#include <QList>

QByteArray HttpRequestReader::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

HttpRequestReader::State HttpRequestReader::feed(const QByteArray &bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer += bytes;
    if (!m_headDone) {
        // Searching the whole buffer finds an end mark that was split between two reads.
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return m_buffer.size() > kMaxHead ? bad(431) : State::NeedMore;
        // A long head can arrive complete in one read, so the cap is tested here too. The four end
        // bytes count: with a cap of 8192, a headEnd of 8188 passes and 8189 does not.
        if (headEnd + 4 > kMaxHead)
            return bad(431);
        // parseHead() answers NeedMore on success, so only Bad ends the call here.
        if (parseHead(headEnd) == State::Bad)
            return m_state;
    }
    return takeBody();
}

HttpRequestReader::State HttpRequestReader::parseHead(qsizetype headEnd)
{
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return bad(400);
    m_method = requestLine[0];
    m_target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // This refuses both a line without a colon (-1) and one with an empty name (0).
        if (colon <= 0)
            return bad(400);
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        const QByteArray key = name.toLower();
        if (key == "content-length" && m_headers.contains(key) && m_headers.value(key) != value)
            return bad(400); // two lengths that disagree: no body boundary can be trusted
        // When a header is repeated, the hash keeps the last value while the list keeps each one.
        m_headers.insert(key, value);
        m_headerList.append({name, value});
    }
    if (!header("transfer-encoding").isNull())
        return bad(501);
    const QByteArray length = header("content-length");
    bool ok = true;
    m_bodyLength = length.isNull() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyLength < 0)
        return bad(400);
    if (m_method == "POST" && length.isNull())
        return bad(411);
    // Tested on the announced length, so an oversized body is refused before it is collected.
    if (m_bodyLength > kMaxBody)
        return bad(413);
    // What remains are body bytes that came along with the head, so takeBody() can compare sizes
    // directly.
    m_buffer.remove(0, headEnd + 4);
    m_headDone = true;
    return State::NeedMore;
}

HttpRequestReader::State HttpRequestReader::takeBody()
{
    if (m_buffer.size() < m_bodyLength)
        return State::NeedMore;
    m_body = m_buffer.left(m_bodyLength);
    m_buffer.clear();
    m_state = State::Complete;
    return m_state;
}

HttpRequestReader::State HttpRequestReader::bad(int status)
{
    m_errorStatus = status;
    m_buffer.clear();
    m_state = State::Bad;
    return m_state;
}
