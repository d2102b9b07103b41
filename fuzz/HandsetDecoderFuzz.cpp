// The sandbox gateway's decoding of binary message data: any bytes as an OTA bitmap, as
// operator logo data and as picture message data. A decoded bitmap has exactly the rows
// and columns its header announces and never takes more bytes than it was given.

#include "fuzz/FuzzSandbox.h"

#include "tools/gateway/HandsetDecoder.h"

namespace {

void checkRows(const QStringList &rows)
{
    FuzzSandbox::check(!rows.isEmpty() && rows.size() <= 255, "a bitmap without rows or with too many");
    for (const QString &row : rows) {
        FuzzSandbox::check(row.size() == rows.first().size() && !row.isEmpty() && row.size() <= 255,
                           "the rows of a bitmap differ in width");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSandbox::instance();
    const QByteArray bytes = FuzzSandbox::bytes(data, size);

    QStringList rows;
    qsizetype consumed = -1;
    if (HandsetDecoder::otaBitmap(bytes, &rows, &consumed)) {
        checkRows(rows);
        FuzzSandbox::check(consumed > 4 && consumed <= bytes.size(), "a bitmap took bytes it was not given");
        FuzzSandbox::check(rows.size() == quint8(bytes.at(2)) && rows.first().size() == quint8(bytes.at(1)),
                           "a bitmap is not the size its header announces");
    }

    QString network;
    rows.clear();
    if (HandsetDecoder::operatorLogo(bytes, &network, &rows)) {
        checkRows(rows);
        FuzzSandbox::check(network.size() <= 7, "a network code longer than three bytes hold");
    }

    QString text;
    rows.clear();
    if (HandsetDecoder::pictureMessage(bytes, &text, &rows)) {
        checkRows(rows);
        FuzzSandbox::check(text.size() < bytes.size(), "a picture text longer than its message");
    }
    return 0;
}
