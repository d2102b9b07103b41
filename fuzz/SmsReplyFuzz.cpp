// The SMS component's reading of gateway replies: the HTTP reply around them (fed whole or
// in two pieces, with the same outcome and within its caps), and the lines, tags, values,
// error, id and status lines of any body. Also the form the component posts: any names and values it
// encodes reach the gateway's form reader unchanged.

#include "fuzz/FuzzSandbox.h"

#include "platform/smsapi/GatewayLink.h"
#include "platform/smsapi/GatewayReply.h"
#include "platform/smsapi/HttpReplyReader.h"
#include "platform/smstext/SmsText.h"
#include "tools/gateway/GatewayConnection.h"

#include <algorithm>

namespace {

// Both readers in readHttp get this cap, so a body of more than 4096 bytes tests that no more than
// that is kept.
constexpr qsizetype kFuzzBodyCap = 4096;

// Feeds the same bytes to two readers, once whole and once cut in two, and compares state, status
// and body. Anything a reader loses between two feeds shows up as a difference.
void readHttp(const QByteArray &bytes)
{
    CHttpReplyReader whole(kFuzzBodyCap);
    whole.feed(bytes.constData(), bytes.size());
    whole.finish();
    CHttpReplyReader split(kFuzzBodyCap);
    // The first byte picks the cut, so the input itself decides it: a first byte of 72 in 50 bytes
    // cuts at 72 % 50 = 22. The cast to uchar keeps the cut from going negative, and an empty
    // input skips both the read of bytes[0] and a modulo by zero.
    const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(uchar(bytes[0])) % bytes.size();
    split.feed(bytes.constData(), at);
    split.feed(bytes.constData() + at, bytes.size() - at);
    split.finish();
    FuzzSandbox::check(whole.state() != CHttpReplyReader::State::NeedMore, "a finished reply still wants more");
    FuzzSandbox::check(whole.state() == split.state() && whole.status() == split.status() && whole.body() == split.body(),
                       "a reply read in two pieces ended otherwise than read whole");
    FuzzSandbox::check(whole.body().size() <= kFuzzBodyCap, "a reply body beyond its cap");
    // An implication: only a Complete reply must have a three-digit status; in any other state the
    // status is not looked at.
    FuzzSandbox::check(whole.state() != CHttpReplyReader::State::Complete || (whole.status() >= 100 && whole.status() <= 999),
                       "a complete reply without a status");
}

bool isWord(const QString &text)
{
    // The emptiness test is needed because none_of is true for an empty text.
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

void readIdLines(const QString &line)
{
    QString id;
    QString number;
    if (CGatewayReply::parseId(line, &id, &number)) {
        FuzzSandbox::check(line.startsWith(QLatin1String("ID:")), "an id line without its tag");
        // A null number is accepted as a line that gave none; an empty one that is not null fails
        // in isWord.
        FuzzSandbox::check(isWord(id) && (number.isNull() || isWord(number)), "an id or number that is not one word");
    }
    QString status;
    if (CGatewayReply::parseStatus(line, &id, &status)) {
        FuzzSandbox::check(line.startsWith(QLatin1String("ID:")) && isWord(id), "a status line without its id");
        // Compared with '0' to '9' because QChar::isDigit would also take the digits of other
        // scripts.
        FuzzSandbox::check(status.size() == 3 && std::all_of(status.begin(), status.end(), [](QChar c) {
                               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                           }),
                           "a status that is not three digits");
        // Comes last because parseId may write over id, which the checks above still needed.
        FuzzSandbox::check(!CGatewayReply::parseId(line, &id, &number), "a line read as an id and as a status");
    }
}

void readReply(const QByteArray &body)
{
    for (const QString &line : CGatewayReply::lines(body)) {
        FuzzSandbox::check(!line.isEmpty() && line == line.trimmed(), "a reply line is empty or untrimmed");
        FuzzSandbox::check(!line.contains(QLatin1Char('\n')), "a reply line holds a line break");
        for (const char *tag : {"OK", "ERR", "ID", "Credit"}) {
            // A tag must be followed by something: "ERR" may match only a line of four or more
            // characters.
            if (CGatewayReply::hasTag(line, QString::fromLatin1(tag)))
                FuzzSandbox::check(line.size() > int(qstrlen(tag)), "a tag matched a line too short for it");
        }
        const QString value = CGatewayReply::value(line);
        FuzzSandbox::check(value.size() < line.size() || !line.contains(QLatin1Char(':')), "a value as long as its line");
        // Starts outside the accepted range, so a parser that returns true without setting the
        // number is caught below.
        qint32 number = -1;
        QString text;
        if (CGatewayReply::parseError(line, &number, &text)) {
            FuzzSandbox::check(line.startsWith(QLatin1String("ERR:")), "an error line without its tag");
            FuzzSandbox::check(number >= 0 && number <= 999999999, "an error number out of range");
        }
        readIdLines(line);
    }
}

// The bytes split at NUL into alternating names and values: the form the component would
// post for them.
SmsForm formOf(const QByteArray &bytes)
{
    const QList<QByteArray> pieces = bytes.split('\0');
    SmsForm form;
    // Takes whole pairs only, so a last name without a value is dropped: the pieces a, b, c give
    // the single field a = b, and an empty input gives an empty form.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        form.append({QString::fromUtf8(pieces[i]), pieces[i + 1]});
    return form;
}

void checkFormRoundTrip(const QByteArray &bytes)
{
    const SmsForm form = formOf(bytes);
    const QList<QPair<QString, QString>> fields = GatewayConnection::parseForm(CGatewayLink::formBody(form));
    qsizetype next = 0;
    for (const auto &[name, value] : form) {
        FuzzSandbox::check(next < fields.size(), "a form field was lost on its way");
        const auto &field = fields[next++];
        // The field named "text" travels in the SMS code page, every other one in UTF-8, so the
        // expected value is decoded accordingly.
        const QString expected = name == QLatin1String("text") ? SmsText::fromCodePage(value) : QString::fromUtf8(value);
        FuzzSandbox::check(field.first == name && field.second == expected, "a form field arrived changed");
    }
    // Together with the bound check in the loop this makes the counts equal, so a value holding a
    // separator cannot split into an extra field.
    FuzzSandbox::check(next == fields.size(), "the gateway read more fields than were sent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSandbox::instance();
    const QByteArray bytes = FuzzSandbox::bytes(data, size);
    readHttp(bytes);
    readReply(bytes);
    checkFormRoundTrip(bytes);
    return 0;
}
