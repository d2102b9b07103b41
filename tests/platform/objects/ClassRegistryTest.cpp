/*
 * Tests how the classes offered by plugin libraries in an installation are found, by ProgID or by
 * class id, without loading the libraries. Most tests build a temporary installation from copies
 * of the test libraries, change one thing in it and look up a class. A registry scans its folders
 * in a fixed order and only as far as a lookup needs, while classes() goes through to the end.
 * What a library lists can outlast one registry, so some tests scan, change the file and scan
 * again with a new one. RefusalLog collects the messages about libraries that were turned away.
 */
#include "platform/objects/ClassRegistry.h"

#include "tests/platform/objects/ObjectsTestTree.h"
#include "tests/support/RefusalLog.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

#include <functional>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString canonical(const QString &path)
{
    // Links and different spellings of a path are resolved, so two paths to one file compare
    // equal.
    return QFileInfo(path).canonicalFilePath();
}

// Gives the file the content time of an hour ago, so that what is read from it may be kept.
void age(const QString &path)
{
    // The first entry is the access time, left as it is; the second is the modification time, set
    // 3600 seconds back.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// Keeps the order of the scan, and makes the registry read what it has not read yet, since
// classes() wants the full list.
QStringList progIds(const ClassRegistry &registry)
{
    QStringList ids;
    for (const ClassEntry &entry : registry.classes())
        ids.append(entry.progId);
    return ids;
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
        // Stops at a missing class, as the checks below read the entry.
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
    // Loaders for the same file share its state, so a new one would also show a load made through
    // another QPluginLoader.
    EXPECT_FALSE(QPluginLoader(ObjectsTestTree::objectLibrary()).isLoaded());
    EXPECT_FALSE(QPluginLoader(ObjectsTestTree::notAFactory()).isLoaded());
}

TEST(ClassRegistryTest, ClassIdsMatchInAnyCaseAndOnlyWithBraces)
{
    const ClassRegistry registry(ObjectsTestTree::root());
    const std::optional<ClassEntry> entry = registry.find(QStringLiteral("{3f2a61c4-8b1d-4e07-9c5a-1d2e3f405162}"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->progId, QStringLiteral("Vantiro.Test.Calls"));
    // The lookup used lower case, but the entry keeps the id as the library lists it.
    EXPECT_EQ(entry->classId, QStringLiteral("{3F2A61C4-8B1D-4E07-9C5A-1D2E3F405162}"));
    EXPECT_FALSE(registry.find(QStringLiteral("3F2A61C4-8B1D-4E07-9C5A-1D2E3F405162")).has_value());
    // A class listed without a class id is found by its ProgID only; "{}" matches nothing.
    EXPECT_TRUE(registry.find(QStringLiteral("Vantiro.Test.Throwing")).has_value());
    EXPECT_FALSE(registry.find(QStringLiteral("{}")).has_value());
    // An empty name must not match a class whose class id is empty, so nothing is found.
    EXPECT_FALSE(registry.find(QString()).has_value());
}

TEST(ClassRegistryTest, FilesThatAreNoObjectLibraryAreSkipped)
{
    // The junk covers a .so that is no library, a text file that looks like metadata, a folder
    // named lib.so and an empty .so. One real copy beside them shows that the scan goes on past
    // them.
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    ObjectsTestTree::writeFile(dir, QStringLiteral("Plugins"), QStringLiteral("libjunk.so"), "not a library");
    ObjectsTestTree::writeFile(dir, QStringLiteral("Plugins"), QStringLiteral("readme.txt"), "{\"Classes\": []}");
    ObjectsTestTree::writeFile(dir, QStringLiteral("Plugins/lib.so"), QStringLiteral("inner.txt"), "");
    ObjectsTestTree::writeFile(dir, QStringLiteral("Components"), QStringLiteral("libempty.so"), "");
    const QString copy = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Components/A"));

    const ClassRegistry registry(dir);
    // The object library lists five classes; a sixth would have come from one of the other files.
    ASSERT_EQ(registry.classes().size(), 5);
    for (const ClassEntry &entry : registry.classes())
        EXPECT_EQ(entry.libraryPath, copy);
}

TEST(ClassRegistryTest, HiddenEntriesAndLinksToFoldersAreNotScanned)
{
    const QString outside = TestEnvironment::makeTempDir(QStringLiteral("outside"));
    // This copy lies outside the installations, so it can be reached only through the links made
    // below.
    const QString elsewhere = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), outside, QStringLiteral("Lib"));
    // Each case builds its own Plugins folder and says whether the class should then be found. A
    // link to a library counts like the library, while a link to a folder is not followed.
    const struct {
        const char *what;
        std::function<void(const QString &plugins)> make;
        bool found;
    } cases[] = {
        {"a library", [](const QString &plugins) { ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), plugins, QStringLiteral("A")); }, true},
        {"a link to a library",
         [&](const QString &plugins) {
             QDir().mkpath(plugins);
             QFile::link(elsewhere, plugins + QStringLiteral("/liblinked.so"));
         },
         true},
        {"a hidden folder", [](const QString &plugins) { ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), plugins, QStringLiteral(".A")); }, false},
        {"a hidden library",
         [](const QString &plugins) {
             const QString copy = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), plugins, QStringLiteral("A"));
             // Only the file name is hidden here; the folder A stays visible, so the name alone
             // has to keep it out.
             QFile::rename(copy, plugins + QStringLiteral("/A/.lib.so"));
         },
         false},
        {"a link to a folder",
         [&](const QString &plugins) {
             QDir().mkpath(plugins);
             QFile::link(outside + QStringLiteral("/Lib"), plugins + QStringLiteral("/Linked"));
         },
         false},
        {"a dangling link",
         [&](const QString &plugins) {
             QDir().mkpath(plugins);
             // The target does not exist, so the link leads nowhere.
             QFile::link(outside + QStringLiteral("/gone.so"), plugins + QStringLiteral("/libgone.so"));
         },
         false},
    };
    RefusalLog log;
    for (const auto &c : cases) {
        const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
        c.make(dir + QStringLiteral("/Plugins"));
        log.clear();
        EXPECT_EQ(ClassRegistry(dir).find(QStringLiteral("Vantiro.Test.Calls")).has_value(), c.found) << c.what;
        // Entries passed over here are ordinary ones and not refusals, so nothing is logged,
        // whether or not the class was found.
        EXPECT_TRUE(log.messages().isEmpty()) << c.what;
    }
}

// What a library lists is kept between scans only while the file is the same one, unchanged.
TEST(ClassRegistryTest, ALibraryReplacedAtItsPathIsReadAgain)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    const QString library = dir + QStringLiteral("/Plugins/A/lib.so");
    // The folder "new" is not scanned, so the replacement stays unseen until it is moved. Lying in
    // the same installation, it can be renamed over the library.
    const QString replacement = ObjectsTestTree::copyInto(ObjectsTestTree::notAFactory(), dir, QStringLiteral("new"));
    ASSERT_TRUE(QFile::rename(ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Plugins/A")), library));
    // Both files get a content time of about an hour ago, so their age hardly tells them apart,
    // and what is read from them may be kept.
    age(library);
    age(replacement);
    ASSERT_TRUE(progIds(ClassRegistry(dir)).contains(QStringLiteral("Vantiro.Test.Calls")));
    // The second scan meets an unchanged file and has to give the same classes, whether read again
    // or kept from the first.
    ASSERT_TRUE(progIds(ClassRegistry(dir)).contains(QStringLiteral("Vantiro.Test.Calls")));
    // Uses the system's rename() because it replaces an existing file, which QFile::rename()
    // refuses to do.
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(library).constData()), 0);
    EXPECT_EQ(progIds(ClassRegistry(dir)), QStringList{QStringLiteral("Vantiro.Test.NotAFactory")});
}

TEST(ClassRegistryTest, OnlyTheThreeObjectFoldersAreScannedAndPluginsComeFirst)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    // One copy goes into a folder with another name and one directly into the installation;
    // neither may be counted.
    ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Other"));
    ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("."));
    const QString inComponents = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Components"));
    const QString inPlugins = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Plugins/Z"));

    const ClassRegistry registry(dir);
    // Two of the four copies are in scanned folders, with five classes each.
    EXPECT_EQ(registry.classes().size(), 10);
    const std::optional<ClassEntry> entry = registry.find(QStringLiteral("Vantiro.Test.Calls"));
    ASSERT_TRUE(entry.has_value());
    // Both copies list the same class, and the one scanned first is the one returned.
    EXPECT_EQ(entry->libraryPath, inPlugins);
    EXPECT_EQ(registry.classes().constLast().libraryPath, inComponents);
}

// Creating an object reads the libraries in scan order only up to the one that lists its
// class: a library after it is neither read nor checked, so a refusal of it is said only by
// a lookup that reaches it.
TEST(ClassRegistryTest, AFindReadsNoLibraryAfterTheOneThatListsTheClass)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    const QString inPlugins = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Plugins/A"));
    const QString planted = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Controls"));
    // 0757 lets others write to the library, so it is refused as soon as a scan reaches it.
    ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0757), 0);
    const QString inComponents = ObjectsTestTree::copyInto(ObjectsTestTree::notAFactory(), dir, QStringLiteral("Components"));
    // The scan goes through Plugins, Controls and Components. The first class is found before
    // Controls, so nothing is refused. The second lies behind it and the missing one needs the
    // full scan, so each of these meets the refused library once.
    const struct {
        const char *name;
        QString library;
        qsizetype refusals;
    } cases[] = {
        {"Vantiro.Test.Calls", inPlugins, 0},
        {"Vantiro.Test.NotAFactory", inComponents, 1},
        {"Vantiro.Test.Missing", QString(), 1},
    };
    RefusalLog log;
    for (const auto &c : cases) {
        log.clear();
        // A new registry for each case starts its scan from the beginning, so the counts do not
        // depend on the case before.
        const std::optional<ClassEntry> entry = ClassRegistry(dir).find(QString::fromLatin1(c.name));
        EXPECT_EQ(entry ? entry->libraryPath : QString(), c.library) << c.name;
        EXPECT_EQ(log.messages().size(), c.refusals) << c.name;
    }
    // A registry that has found one class goes on from there for the next.
    const ClassRegistry registry(dir);
    ASSERT_TRUE(registry.find(QStringLiteral("Vantiro.Test.Calls")).has_value());
    // Cleared after the first find, so the single message counted below must come from the scan
    // going on, and not from starting over.
    log.clear();
    EXPECT_EQ(registry.find(QStringLiteral("Vantiro.Test.NotAFactory"))->libraryPath, inComponents);
    EXPECT_EQ(registry.find(QStringLiteral("Vantiro.Test.Calls"))->libraryPath, inPlugins);
    // Five classes from Plugins and one from Components; the refused library between them adds
    // none.
    EXPECT_EQ(registry.classes().size(), 6);
    // Two lookups and a full listing share one pass over the refused library, so it is reported
    // once.
    EXPECT_EQ(log.messages().size(), 1);
}

TEST(ClassRegistryTest, AnInstallationThatIsNotThereHasNoClasses)
{
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    // A plain file serves as an installation that is no folder, and a path below it as one that
    // cannot exist.
    const QString file = ObjectsTestTree::writeFile(dir, QStringLiteral("."), QStringLiteral("file"), "x");
    const QString previous = QDir::currentPath();
    // The working directory is made a folder full of classes. If an empty installation path were
    // taken as the current directory, classes would turn up and the test would fail.
    ASSERT_TRUE(QDir::setCurrent(ObjectsTestTree::root()));
    for (const QString &installDir : {QString(), QString(dir + QStringLiteral("/missing")), file,
                                      QString(file + QStringLiteral("/below"))})
        EXPECT_TRUE(ClassRegistry(installDir).classes().isEmpty()) << installDir.toStdString();
    // The working directory belongs to the whole process, so later tests need the old one back.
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
        // Used only when otherOwner is false; the other cases change the owner and leave the mode
        // alone.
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
        // Giving a file to another user takes root rights, so without them the two owner cases are
        // left out.
        if (c.otherOwner && ::geteuid() != 0)
            continue;
        const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        const QString library = ObjectsTestTree::copyInto(ObjectsTestTree::objectLibrary(), dir, QStringLiteral("Plugins/CKL"));
        // The fixed name lets the table above refer to the library by its path.
        ASSERT_TRUE(QFile::rename(library, dir + QStringLiteral("/Plugins/CKL/lib.so")));
        // An unchanged library's classes are kept from the scan before; the check still runs.
        age(dir + QStringLiteral("/Plugins/CKL/lib.so"));
        // The class has to be found before the change, so that its absence afterwards can be put
        // down to the change alone.
        ASSERT_TRUE(ClassRegistry(dir).find(QStringLiteral("Vantiro.Test.Calls")).has_value()) << c.what;
        // An empty relative path gives the installation directory itself.
        const QByteArray changed = QFile::encodeName(QDir(dir).absoluteFilePath(QString::fromLatin1(c.changed)));
        // Changing owner or mode leaves the content and its modification time as they were, so
        // classes kept from the scan above could still seem current.
        ASSERT_EQ(c.otherOwner ? ::chown(changed.constData(), 65534, 65534) : ::chmod(changed.constData(), c.mode), 0);
        log.clear();
        EXPECT_FALSE(ClassRegistry(dir).find(QStringLiteral("Vantiro.Test.Calls")).has_value()) << c.what;
        // One library gives one refusal, and the message names the library even when the fault
        // lies with a folder above it.
        ASSERT_EQ(log.messages().size(), 1) << c.what;
        EXPECT_TRUE(log.messages().first().contains(dir + QStringLiteral("/Plugins/CKL/lib.so")))
            << log.messages().first().toStdString();
    }
}
