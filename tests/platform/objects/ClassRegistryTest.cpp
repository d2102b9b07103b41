#include "platform/objects/ClassRegistry.h"

#include "tests/platform/objects/ObjectsTestTree.h"
#include "tests/support/RefusalLog.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

TEST(ClassRegistryTest, FindsTheClassesOfEveryFolderAtAnyDepth)
{
    const ClassRegistry registry(ObjectsTestTree::root());
    const struct { const char *name; QString library; } cases[] = {
        {"Vantiro.Test.Calls", ObjectsTestTree::objectLibrary()},
        {"Vantiro.Test.NotAFactory", ObjectsTestTree::notAFactory()},
        {"Vantiro.Test.Unloadable", ObjectsTestTree::unloadable()},
    };
    for (const auto &c : cases) {
        const std::optional<ClassEntry> entry = registry.find(QString::fromLatin1(c.name));
        ASSERT_TRUE(entry.has_value()) << c.name;
        EXPECT_EQ(entry->progId, QString::fromLatin1(c.name));
        EXPECT_EQ(canonical(entry->libraryPath), canonical(c.library)) << c.name;
    }
}

TEST(ClassRegistryTest, ReadsMetadataWithoutLoadingAnyLibrary)
{
    const ClassRegistry registry(ObjectsTestTree::root());
    // This library cannot be loaded at all, yet its classes are known.
    EXPECT_TRUE(registry.find(QStringLiteral("{6A7B8C9D-0E1F-4A2B-B3C4-D5E6F7A8B9C0}")).has_value());
    ASSERT_TRUE(registry.find(QStringLiteral("Vantiro.Test.Calls")).has_value());
    EXPECT_FALSE(QPluginLoader(ObjectsTestTree::objectLibrary()).isLoaded());
    EXPECT_FALSE(QPluginLoader(ObjectsTestTree::notAFactory()).isLoaded());
}

TEST(ClassRegistryTest, ClassIdsMatchInAnyCaseAndOnlyWithBraces)
{
    const ClassRegistry registry(ObjectsTestTree::root());
    const std::optional<ClassEntry> entry = registry.find(QStringLiteral("{3f2a61c4-8b1d-4e07-9c5a-1d2e3f405162}"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->progId, QStringLiteral("Vantiro.Test.Calls"));
    EXPECT_EQ(entry->classId, QStringLiteral("{3F2A61C4-8B1D-4E07-9C5A-1D2E3F405162}"));
    EXPECT_FALSE(registry.find(QStringLiteral("3F2A61C4-8B1D-4E07-9C5A-1D2E3F405162")).has_value());
    // A class listed without a class id is found by its ProgID only; "{}" matches nothing.
    EXPECT_TRUE(registry.find(QStringLiteral("Vantiro.Test.Throwing")).has_value());
    EXPECT_FALSE(registry.find(QStringLiteral("{}")).has_value());
    EXPECT_FALSE(registry.find(QString()).has_value());
}

TEST(ClassRegistryTest, FilesThatAreNoObjectLibraryAreSkipped)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    ObjectsTestTree::writeFile(dir, QStringLiteral("Plugins"), QStringLiteral("libjunk.so"), "not a library");
    ObjectsTestTree::writeFile(dir, QStringLiteral("Plugins"), QStringLiteral("readme.txt"), "{\"Classes\": []}");
    ObjectsTestTree::writeFile(dir, QStringLiteral("Plugins/lib.so"), QStringLiteral("inner.txt"), "");
    ObjectsTestTree::writeFile(dir, QStringLiteral("Components"), QStringLiteral("libempty.so"), "");
    const QString copy = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Components/A"));

    const ClassRegistry registry(dir);
    ASSERT_EQ(registry.classes().size(), 5);
    for (const ClassEntry &entry : registry.classes())
        EXPECT_EQ(entry.libraryPath, copy);
}

TEST(ClassRegistryTest, OnlyTheThreeObjectFoldersAreScannedAndPluginsComeFirst)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Other"));
    ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("."));
    const QString inComponents = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Components"));
    const QString inPlugins = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Plugins/Z"));

    const ClassRegistry registry(dir);
    EXPECT_EQ(registry.classes().size(), 10);
    const std::optional<ClassEntry> entry = registry.find(QStringLiteral("Vantiro.Test.Calls"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->libraryPath, inPlugins);
    EXPECT_EQ(registry.classes().constLast().libraryPath, inComponents);
}

TEST(ClassRegistryTest, AnInstallationThatIsNotThereHasNoClasses)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    const QString file = ObjectsTestTree::writeFile(dir, QStringLiteral("."), QStringLiteral("file"), "x");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ObjectsTestTree::root()));
    for (const QString &installDir : {QString(), QString(dir + QStringLiteral("/missing")), file,
                                      QString(file + QStringLiteral("/below"))})
        EXPECT_TRUE(ClassRegistry(installDir).classes().isEmpty()) << installDir.toStdString();
    QDir::setCurrent(previous);
}

// A library another user could have planted or changed is not used: not the library, nor
// any folder from its own up to the installation directory, may be writable by others or
// belong to another user. The refusal names the library.
TEST(ClassRegistryTest, ALibraryAnotherUserCouldHavePlantedIsSkipped)
{
    const struct {
        const char *what;
        const char *changed; // relative to the installation; "" is the installation itself
        mode_t mode;
        bool otherOwner;
    } cases[] = {
        {"a world-writable library folder", "Plugins/CKL", 0777, false},
        {"a group-writable folder above it", "Plugins", 0775, false},
        {"a world-writable installation", "", 0757, false},
        {"a world-writable library", "Plugins/CKL/lib.so", 0757, false},
        {"another user's library", "Plugins/CKL/lib.so", 0755, true},
        {"another user's folder", "Plugins", 0755, true},
    };
    RefusalLog log;
    for (const auto &c : cases) {
        if (c.otherOwner && ::geteuid() != 0)
            continue;
        const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        const QString library = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Plugins/CKL"));
        ASSERT_TRUE(QFile::rename(library, dir + QStringLiteral("/Plugins/CKL/lib.so")));
        ASSERT_TRUE(ClassRegistry(dir).find(QStringLiteral("Vantiro.Test.Calls")).has_value()) << c.what;
        const QByteArray changed = QFile::encodeName(QDir(dir).absoluteFilePath(QString::fromLatin1(c.changed)));
        ASSERT_EQ(c.otherOwner ? ::chown(changed.constData(), 65534, 65534) : ::chmod(changed.constData(), c.mode), 0);
        log.clear();
        EXPECT_FALSE(ClassRegistry(dir).find(QStringLiteral("Vantiro.Test.Calls")).has_value()) << c.what;
        ASSERT_EQ(log.messages().size(), 1) << c.what;
        EXPECT_TRUE(log.messages().first().contains(dir + QStringLiteral("/Plugins/CKL/lib.so")))
            << log.messages().first().toStdString();
    }
}
