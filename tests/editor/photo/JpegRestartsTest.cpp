#include "editor/photo/JpegRestarts.h"
#include "editor/photo/PageBuffer.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr qsizetype kHeaderBytes = 20;

// Entropy-coded data written piece by piece, noting where each restart marker starts.
struct Data
{
    QByteArray bytes = QByteArray(kHeaderBytes, '\x11');
    QList<qsizetype> restarts;

    Data &filler(qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i)
            bytes.append(char(0x20 + i % 0xC0));
        return *this;
    }
    Data &stuffed() { return raw("\xFF\x00", 2); }
    Data &fill(qsizetype count) { return raw(QByteArray(count, '\xFF')); }
    Data &restart()
    {
        const int number = int(restarts.size() % 8);
        restarts.append(bytes.size());
        bytes.append('\xFF').append(char(0xD0 + number));
        return *this;
    }
    // A restart marker after fill bytes: it starts at its last 0xFF.
    Data &filledRestart(qsizetype count)
    {
        fill(count);
        bytes.chop(1);
        return restart();
    }
    Data &raw(const char *text, qsizetype size) { return raw(QByteArray(text, size)); }
    Data &raw(const QByteArray &more)
    {
        bytes.append(more);
        return *this;
    }
    Data &end() { return raw("\xFF\xD9", 2); }
};

// The markers found in data scanned in count parts.
std::optional<QList<qsizetype>> found(const QByteArray &data, int count)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(data);
    file.flush();
    PageBuffer buffer;
    EXPECT_TRUE(buffer.open(file));
    JpegRestarts restarts(buffer, kHeaderBytes, count);
    for (int k = 0; k < restarts.count(); ++k)
        EXPECT_TRUE(restarts.scan(k));
    return restarts.markers();
}

} // namespace

// Every count of parts cuts the data somewhere else: next to a marker's 0xFF, between it and
// its code, inside a run of fill bytes or a stuffed byte, at a window's edge.
TEST(JpegRestartsTest, EveryCutOfThePartsFindsTheSameMarkers)
{
    Data small;
    small.filler(5).restart().stuffed().filler(3).filledRestart(4).stuffed().stuffed().restart().filler(1);
    for (int i = 0; i < 9; ++i)
        small.filler(i).restart();
    small.fill(3).end().filler(4).restart(); // a marker after the end belongs to nothing
    small.restarts.removeLast();

    // A marker whose 0xFF ends the first window of a single part, runs of fill bytes longer
    // than a window, markers near other windows' edges.
    Data large;
    large.filler(65000).restart().filler(533).restart();
    EXPECT_EQ(large.restarts.last(), kHeaderBytes + 64 * 1024 - 1);
    large.filler(600).filledRestart(70000).filler(65534).stuffed().restart();
    for (int i = 0; i < 20; ++i)
        large.filler(6553 + i).restart().stuffed();
    large.end();

    for (const Data *data : {&small, &large}) {
        const int counts = data == &small ? int(data->bytes.size()) : 24;
        for (int count = 1; count <= counts; ++count)
            EXPECT_EQ(found(data->bytes, count), data->restarts) << data->bytes.size() << " in " << count;
    }
}

TEST(JpegRestartsTest, DataThatIsNotOneScanOfMarkersInOrderHasNone)
{
    const struct { const char *what; Data data; } cases[] = {
        {"a marker out of order", Data().filler(30).restart().filler(30).raw("\xFF\xD5", 2).filler(30).end()},
        {"another scan after it", Data().filler(30).restart().filler(30).raw("\xFF\xC4\x00\x02", 4).filler(30).end()},
        {"no end of image", Data().filler(30).restart().filler(30)},
        {"a file that ends in fill bytes", Data().filler(30).restart().filler(30).fill(3)},
    };
    for (const auto &c : cases) {
        for (const int count : {1, 2, 5})
            EXPECT_EQ(found(c.data.bytes, count), std::nullopt) << c.what << " in " << count;
    }
}
