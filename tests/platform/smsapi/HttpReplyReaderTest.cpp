/*
 * Drives CHttpReplyReader with canned HTTP replies and checks the state, status code and body it
 * ends with. A reader is made with a body cap, takes bytes through feed(), and is told by finish()
 * that the connection has ended. Each table row runs through two fresh readers, one given the
 * reply in a single piece and one given it byte by byte, so the outcome must not depend on how the
 * bytes arrive. A separate test covers input after the reply is complete.
 */
#include "platform/smsapi/HttpReplyReader.h"

#include <gtest/gtest.h>

namespace {

using State = CHttpReplyReader::State;
// The body rows sit just past this limit: a Content-Length of 65, a chunk size of hexadecimal 41,
// which is 65, 65 bytes ended by the close, and 65 chunks of one byte.
constexpr qsizetype kCap = 64;

// Feeds the reply whole, then byte by byte: both must end the same way.
struct Read
{
    State state;
    int status;
    QByteArray body;
};

// An empty reply still makes one feed() call here, of size zero, while the bytewise reader gets
// none before finish().
Read readWhole(const QByteArray &reply, bool closed)
{
    CHttpReplyReader reader(kCap);
    reader.feed(reply.constData(), reply.size());
    if (closed)
        reader.finish();
    return {reader.state(), reader.status(), reader.body()};
}

// Splits the reply at each possible point, such as between CR and LF or inside a chunk size, so
// the reader has to keep its place from one call to the next.
Read readBytewise(const QByteArray &reply, bool closed)
{
    CHttpReplyReader reader(kCap);
    for (const char c : reply)
        reader.feed(&c, 1);
    if (closed)
        reader.finish();
    return {reader.state(), reader.status(), reader.body()};
}

} // namespace

TEST(HttpReplyReaderTest, RepliesAreReadByTheirFramingWhetherWholeOrBytewise)
{
    // The rows cover the ways a body can end (length, chunks, close of the connection), refused
    // framing, and the limits. The head limit counts more than one line: 3000 header lines of 6
    // bytes make 18000 bytes, and 700 interim replies of 25 bytes make 17500, and both must end in
    // HeadTooLarge.
    const struct
    {
        const char *name;
        QByteArray reply;
        bool closed; // the connection ended after the bytes
        State state;
        // Stays 0 when no valid status line was read. A failure in the headers or the body still
        // reports the code that came before it.
        int status;
        QByteArray body;
    } cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nOK: 1trailing", false, State::Complete, 200, "OK: 1"},
        {"bare line feeds", "HTTP/1.0 200 OK\nContent-Length: 2\n\nID", false, State::Complete, 200, "ID"},
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3;x=y\r\nOK:\r\n2\r\n 7\r\n0\r\nX-T: 1\r\n\r\n", false,
         State::Complete, 200, "OK: 7"},
        {"until the connection ends", "HTTP/1.1 200 OK\r\n\r\nCredit: 4", true, State::Complete, 200, "Credit: 4"},
        {"interim replies first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 P\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx",
         false, State::Complete, 200, "x"},
        {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", false, State::Complete, 204, ""},
        {"status without reason", "HTTP/1.1 503\r\nContent-Length: 0\r\n\r\n", false, State::Complete, 503, ""},
        {"not HTTP", "<html>hello</html>\r\n", false, State::Bad, 0, ""},
        {"bad status", "HTTP/1.1 2x0 OK\r\n\r\n", false, State::Bad, 0, ""},
        {"status below 100", "HTTP/1.1 099 Low\r\n\r\n", false, State::Bad, 0, ""},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, State::Bad, 200, ""},
        {"signed length", "HTTP/1.1 200 OK\r\nContent-Length: +1\r\n\r\na", false, State::Bad, 200, ""},
        {"folded header", "HTTP/1.1 200 OK\r\nX-A: 1\r\n more\r\n\r\n", false, State::Bad, 200, ""},
        {"other coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", false, State::Bad, 200, ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-1\r\n", false, State::Bad, 200, ""},
        {"chunk longer than announced", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", false, State::Bad, 200, "a"},
        {"switching protocols", "HTTP/1.1 101 Switching\r\n\r\n", false, State::Bad, 101, ""},
        {"closed in the body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true, State::Bad, 200, "abc"},
        {"closed in the head", "HTTP/1.1 200 OK\r\nContent-", true, State::Bad, 200, ""},
        {"closed in the chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n", true, State::Bad, 200, "a"},
        {"closed without a byte", "", true, State::Bad, 0, ""},
        {"announced body above the cap", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", false, State::BodyTooLarge, 200, ""},
        {"chunk above the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n", false, State::BodyTooLarge, 200, ""},
        {"body above the cap at the end", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(65, 'b'), true, State::BodyTooLarge, 200, ""},
        {"chunks above the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray("1\r\nc\r\n").repeated(65), false,
         State::BodyTooLarge, 200, QByteArray(64, 'c')},
        {"endless header lines", "HTTP/1.1 200 OK\r\n" + QByteArray("X: y\r\n").repeated(3000), false, State::HeadTooLarge, 200, ""},
        {"one endless header line", "HTTP/1.1 200 OK\r\nX: " + QByteArray(20000, 'y'), false, State::HeadTooLarge, 200, ""},
        {"endless interim replies", QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(700), false, State::HeadTooLarge, 100, ""},
        {"endless chunk size line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + QByteArray(2000, 'e'), false,
         State::Bad, 200, ""},
        {"unfinished", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab", false, State::NeedMore, 200, "ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const Read &read : {readWhole(c.reply, c.closed), readBytewise(c.reply, c.closed)}) {
            EXPECT_EQ(read.state, c.state);
            EXPECT_EQ(read.status, c.status);
            // The body counts when the reply is complete or may still go on. For failed replies
            // the table's body is not compared, so those entries fix no behaviour.
            if (c.state == State::Complete || c.state == State::NeedMore) {
                EXPECT_EQ(read.body, c.body);
            }
        }
    }
}

// Complete is a final state: neither a second status line nor the end of the connection may change
// the status or the body already read.
TEST(HttpReplyReaderTest, BytesAfterTheEndAreIgnored)
{
    CHttpReplyReader reader(kCap);
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";
    EXPECT_EQ(reader.feed(reply.constData(), reply.size()), State::Complete);
    // 17 is the length of this literal without its terminating zero.
    EXPECT_EQ(reader.feed("HTTP/1.1 500 No\r\n", 17), State::Complete);
    EXPECT_EQ(reader.finish(), State::Complete);
    EXPECT_EQ(reader.status(), 200);
    EXPECT_EQ(reader.body(), QByteArray("OK"));
}
