// The sandbox gateway's side of a connection: request bytes arriving in pieces of any
// size, the form of a complete request, and the ledger's answer to it. The reader keeps its
// caps whatever arrives, and a request it completes is answered.

#include "fuzz/FuzzSandbox.h"

#include "tools/gateway/GatewayConnection.h"
#include "tools/gateway/GatewayLedger.h"
#include "tools/gateway/HttpRequestReader.h"

namespace {

using State = HttpRequestReader::State;

// The reader fed with bytes in pieces of pieceSize (the whole at once for 0).
HttpRequestReader readInPieces(const QByteArray &bytes, qsizetype pieceSize)
{
    HttpRequestReader reader;
    const qsizetype step = pieceSize > 0 ? pieceSize : qMax<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size() && reader.state() == State::NeedMore; at += step)
        reader.feed(bytes.mid(at, step));
    return reader;
}

void checkReader(const HttpRequestReader &reader)
{
    if (reader.state() == State::Bad) {
        const int status = reader.errorStatus();
        FuzzSandbox::check(status == 400 || status == 411 || status == 413 || status == 431 || status == 501,
                           "a refusal with an unexpected status");
        FuzzSandbox::check(!reader.errorReason().isEmpty(), "a refusal without a reason");
    }
    if (reader.state() != State::Complete)
        return;
    FuzzSandbox::check(reader.body().size() <= HttpRequestReader::kMaxBody, "a body beyond the cap");
    const QByteArray length = reader.header("content-length");
    FuzzSandbox::check(reader.body().size() == (length.isNull() ? 0 : length.trimmed().toLongLong()),
                       "the body is not the announced length");
}

void answer(const GatewayRequest &request)
{
    GatewayLedger ledger;
    ledger.addAccount(GatewayAccount{QStringLiteral("fuzz"), QStringLiteral("pw"), QStringLiteral("1"), 1000});
    ledger.addVoucher(QStringLiteral("T1"), 5);
    // Twice, so that a picture part can meet an earlier one and a voucher a second payment.
    for (int round = 0; round < 2; ++round) {
        const GatewayLedger::Answer result = ledger.handle(request);
        FuzzSandbox::check(!result.fault, "a fault was answered without being scripted");
        FuzzSandbox::check(result.status == 200 || result.status == 404 || result.status == 405,
                           "an answer with an unexpected status");
    }
    FuzzSandbox::check(ledger.requests().size() == 2, "a request was not recorded");
    FuzzSandbox::check(ledger.balance(QStringLiteral("fuzz")) >= 0, "an account was overdrawn");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSandbox::instance();
    if (size == 0)
        return 0;
    // The first byte chooses how the rest arrives: all at once, or in pieces of 1 to 255.
    const QByteArray bytes = FuzzSandbox::bytes(data + 1, size - 1);
    const HttpRequestReader whole = readInPieces(bytes, 0);
    const HttpRequestReader pieces = readInPieces(bytes, data[0]);
    checkReader(whole);
    checkReader(pieces);
    FuzzSandbox::check(whole.state() != State::Complete || pieces.state() == State::Complete,
                       "a request read at once is not complete when read in pieces");
    if (whole.state() == State::Complete) {
        FuzzSandbox::check(pieces.body() == whole.body() && pieces.target() == whole.target(),
                           "pieces give another request than the whole");
        answer(GatewayConnection::requestOf(whole));
    }
    return 0;
}
