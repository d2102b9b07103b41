#include "platform/objects/PluginNote.h"

#include "tests/platform/objects/ObjectsTestTree.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the name of the library's Qt note begins: its header is the 12 bytes before it,
// its payload (metadata version, Qt version, architecture, then the CBOR map) 12 bytes after.
qsizetype noteNameIn(const QByteArray &library)
{
    return library.indexOf(QByteArray("qt-project!", 12));
}

void setWord(QByteArray &bytes, qsizetype at, quint32 value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

} // namespace

TEST(PluginNoteTest, GivesWhatThePluginLoaderReadsFromTheFile)
{
    for (const QString &library : {ObjectsTestTree::objectLibrary(), ObjectsTestTree::notAFactory(), ObjectsTestTree::unloadable()}) {
        const QJsonObject loaded = QPluginLoader(library).metaData().value(QLatin1String("MetaData")).toObject();
        ASSERT_FALSE(loaded.isEmpty()) << library.toStdString();
        const std::optional<QCborMap> noted = PluginNote::metaDataOf(library);
        ASSERT_TRUE(noted.has_value()) << library.toStdString();
        EXPECT_EQ(noted->toJsonObject(), loaded) << library.toStdString();
    }
}

// Whatever a file holds, a note that is not whole and of this metadata version gives
// nothing (the loader is asked then); no read goes past what the file and its note say.
TEST(PluginNoteTest, AFileWithoutAWholeNoteOfThisVersionGivesNothing)
{
    const QByteArray library = contentOf(ObjectsTestTree::objectLibrary());
    const qsizetype name = noteNameIn(library);
    ASSERT_GT(name, 12);
    const struct {
        const char *what;
        std::function<QByteArray()> content;
    } cases[] = {
        {"an empty file", [] { return QByteArray(); }},
        {"a text file", [] { return QByteArray("{\"Classes\": []}"); }},
        {"the ELF header cut short", [&] { return library.left(40); }},
        {"cut inside the segment table", [&] { return library.left(100); }},
        {"cut inside the note", [&] { return library.left(name + 20); }},
        {"another note name", [&] { QByteArray b = library; b[name] = 'x'; return b; }},
        {"a note longer than its segment", [&] { QByteArray b = library; setWord(b, name - 8, 0x7fffffff); return b; }},
        {"another metadata version", [&] { QByteArray b = library; b[name + 12] = 2; return b; }},
        {"metadata that is not a map", [&] { QByteArray b = library; b[name + 16] = 0x01; return b; }},
    };
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("notes"));
    for (const auto &c : cases) {
        const QString path = ObjectsTestTree::writeFile(dir, QStringLiteral("."), QStringLiteral("lib.so"), c.content());
        EXPECT_FALSE(PluginNote::metaDataOf(path).has_value()) << c.what;
    }
    EXPECT_FALSE(PluginNote::metaDataOf(dir + QStringLiteral("/missing.so")).has_value());
}
