/*
 * Checks how ObjectServices turns a class name or class id into a live object from the libraries
 * under a root directory, and which status and error text come back when that fails. Tests that
 * need one creation from the built tree use createFromTree, while the test that swaps libraries
 * assembles a scratch tree of its own. The remaining tests cover who deletes a created object and
 * the begin and end calls that mark a thread as in use. That mark is kept per thread and outlives
 * a test, so each begin needs its matching end.
 */
#include "platform/objects/ObjectServices.h"

#include "tests/platform/objects/ObjectsTestTree.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Keeps the outcome of one creation together, so that a test can check status, object and error
// text. The object is owned here and goes away with the struct unless a parent widget deletes it
// first.
struct Created
{
    HResult status;
    DispatchObject object;
    QString error;
};

Created createFromTree(const QString &name, QWidget *parent = nullptr)
{
    // Failed is only a starting value; create's return value replaces it.
    Created created{ObjectStatus::Failed, {}, {}};
    created.status = ObjectServices(ObjectsTestTree::root()).create(name, created.object, parent, &created.error);
    return created;
}

// A copy of library in dir/store, its content time an hour ago, so that it counts as
// unchanged since long.
QString agedCopy(const QString &library, const QString &dir)
{
    const QString copy = ObjectsTestTree::copyInto(library, dir, QStringLiteral("store"));
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second sets the
    // modification time to 3600 seconds before now.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0);
    return copy;
}

} // namespace

TEST(ObjectServicesTest, CreatesByProgIdOrClassIdInAnyCase)
{
    for (const char *name : {"Vantiro.Test.Calls", "VANTIRO.test.calls", "{3F2A61C4-8B1D-4E07-9C5A-1D2E3F405162}",
                             "{3f2a61c4-8b1d-4e07-9c5a-1d2e3f405162}"}) {
        const Created created = createFromTree(QString::fromLatin1(name));
        ASSERT_EQ(created.status, ObjectStatus::Ok) << name << ": " << created.error.toStdString();
        ASSERT_FALSE(created.object.isNull()) << name;
        EXPECT_STREQ(created.object.object()->metaObject()->className(), "CallTarget") << name;
    }
}

TEST(ObjectServicesTest, AClassNoLibraryListsIsNotRegistered)
{
    // Near misses are included: a class id without its braces, empty braces, and a name that is
    // only the beginning of registered ones.
    for (const char *name : {"Vantiro.Test.Nothing", "", "{00000000-0000-0000-0000-000000000001}", "{}",
                             "3F2A61C4-8B1D-4E07-9C5A-1D2E3F405162", "Vantiro.Test"}) {
        const Created created = createFromTree(QString::fromLatin1(name));
        EXPECT_EQ(created.status, ObjectStatus::ClassNotRegistered) << name;
        EXPECT_TRUE(created.object.isNull()) << name;
        EXPECT_FALSE(created.error.isEmpty()) << name;
    }
}

TEST(ObjectServicesTest, CreationFailuresOfTheLibraryAreStatuses)
{
    // These names get past the class lookup, so the status tells why creation failed and is not
    // ClassNotRegistered. Each failure still has to leave the object empty and give an error text.
    const struct { const char *name; HResult status; } cases[] = {
        {"Vantiro.Test.NotAFactory", ObjectStatus::NoInterface},
        {"Vantiro.Test.Unserved", ObjectStatus::NoInterface},
        {"{0d9c8b7a-6f5e-4d3c-2b1a-098765432100}", ObjectStatus::NoInterface},
        {"Vantiro.Test.Throwing", ObjectStatus::Failed},
        {"Vantiro.Test.Hungry", ObjectStatus::OutOfMemory},
    };
    for (const auto &c : cases) {
        const Created created = createFromTree(QString::fromLatin1(c.name));
        EXPECT_EQ(created.status, c.status) << c.name;
        EXPECT_TRUE(created.object.isNull()) << c.name;
        EXPECT_FALSE(created.error.isEmpty()) << c.name;
    }
}

TEST(ObjectServicesTest, ALibraryThatCannotBeLoadedGivesTheLoadersReason)
{
    const Created created = createFromTree(QStringLiteral("Vantiro.Test.Unloadable"));
    EXPECT_EQ(created.status, ObjectStatus::LibraryLoadFailed);
    EXPECT_TRUE(created.object.isNull());
    // The missing symbol's name can only come from the dynamic loader's own message, so this shows
    // that the message is passed on to the caller.
    EXPECT_TRUE(created.error.contains(QStringLiteral("vantiroObjectsTestMissingSymbol"))) << created.error.toStdString();
}

// A library loaded once serves later creations from its path only while the path still
// names that file.
TEST(ObjectServicesTest, APathThatNamesAnotherLibraryNowLoadsThatOne)
{
    // The library is reached through a symbolic link, so that the same path can later name another
    // file. The real copies lie in store, outside Plugins.
    const QString dir = TestEnvironment::makeTempDir(QStringLiteral("installation"));
    QDir().mkpath(dir + QStringLiteral("/Plugins/A"));
    const QString link = dir + QStringLiteral("/Plugins/A/libobjects.so");
    ASSERT_TRUE(QFile::link(agedCopy(ObjectsTestTree::objectLibrary(), dir), link));
    DispatchObject object;
    ASSERT_EQ(ObjectServices(dir).create(QStringLiteral("Vantiro.Test.Calls"), object), ObjectStatus::Ok);
    // The second creation meets a library that is already loaded, the state in which the path is
    // then changed.
    ASSERT_EQ(ObjectServices(dir).create(QStringLiteral("Vantiro.Test.Calls"), object), ObjectStatus::Ok);

    ASSERT_TRUE(QFile::remove(link));
    // Both copies are dated an hour back, so the path alone stays the same and the file's age
    // gives no hint of a recent change. Only the file behind the link differs.
    ASSERT_TRUE(QFile::link(agedCopy(ObjectsTestTree::unloadable(), dir), link));
    QString error;
    EXPECT_EQ(ObjectServices(dir).create(QStringLiteral("Vantiro.Test.Unloadable"), object, nullptr, &error),
              ObjectStatus::LibraryLoadFailed);
    EXPECT_TRUE(error.contains(QStringLiteral("vantiroObjectsTestMissingSymbol"))) << error.toStdString();
}

TEST(ObjectServicesTest, AFailedCreationEmptiesTheTargetAndDeletesWhatItHeld)
{
    const ObjectServices services(ObjectsTestTree::root());
    DispatchObject object;
    ASSERT_EQ(services.create(QStringLiteral("Vantiro.Test.Calls"), object), ObjectStatus::Ok);
    // Watches the first object from outside the wrapper, to tell a deleted object from one merely
    // let go.
    const QPointer<QObject> first = object.object();
    EXPECT_EQ(services.create(QStringLiteral("Vantiro.Test.Nothing"), object), ObjectStatus::ClassNotRegistered);
    EXPECT_TRUE(object.isNull());
    EXPECT_TRUE(first.isNull());
}

TEST(ObjectServicesTest, ControlsAreCreatedAsChildrenOfTheHostWidget)
{
    // Created on the heap because the test deletes it by hand while the wrapper still exists.
    auto *host = new QWidget;
    Created created = createFromTree(QStringLiteral("{a1b2c3d4-0e1f-4a5b-8c7d-9e0f1a2b3c4d}"), host);
    ASSERT_EQ(created.status, ObjectStatus::Ok) << created.error.toStdString();
    auto *control = qobject_cast<QWidget *>(created.object.object());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), host);
    ASSERT_EQ(created.object.setProperty(QStringLiteral("Caption"), QStringLiteral("Preview")), ObjectStatus::Ok);
    // Read through QObject itself, to show that the wrapper's write reached the real control.
    EXPECT_EQ(control->property("Caption").toString(), QStringLiteral("Preview"));

    // The host deletes its children; the wrapper notices instead of deleting again.
    delete host;
    EXPECT_TRUE(created.object.isNull());
    EXPECT_EQ(created.object.setProperty(QStringLiteral("Caption"), QString()), ObjectStatus::ObjectGone);
}

TEST(ObjectServicesTest, ObjectsCreatedOnWorkerThreadsAreCalledThere)
{
    // One row per job: the status of the creation, then that of the call. Each thread writes only
    // its own row and its own sum, and they are read after both joins, so no lock is needed.
    HResult results[2][2] = {};
    QVariant sums[2];
    auto job = [&](int i) {
        ObjectServices::beginThreadUse();
        {
            DispatchObject object;
            results[i][0] = ObjectServices(ObjectsTestTree::root()).create(QStringLiteral("Vantiro.Test.Calls"), object);
            // Job 0 adds 0 + 40 = 40 and job 1 adds 1 + 40 = 41, so a result that landed in the
            // wrong slot would show.
            results[i][1] = object.call(QStringLiteral("Add"), {i, 40}, &sums[i]);
        }
        ObjectServices::endThreadUse();
    };
    std::thread first(job, 0);
    std::thread second(job, 1);
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[i][0], ObjectStatus::Ok) << i;
        EXPECT_EQ(results[i][1], ObjectStatus::Ok) << i;
        EXPECT_EQ(sums[i].toInt(), 40 + i) << i;
    }
}

TEST(ObjectServicesTest, ThreadUseNestsAndBelongsToOneThread)
{
    // Holds only if earlier tests on this thread have ended every use they began.
    EXPECT_FALSE(ObjectServices::isThreadInUse());
    ObjectServices::endThreadUse(); // an end without a begin changes nothing
    EXPECT_EQ(ObjectServices::beginThreadUse(), ObjectStatus::Ok);
    // AlreadyInUse is no failure: this begin counts too and needs its own end. The depth is now 2.
    EXPECT_EQ(ObjectServices::beginThreadUse(), ObjectStatus::AlreadyInUse);
    // Starts as true, so only the other thread's own answer can make it false.
    bool otherInUse = true;
    HResult otherBegin = ObjectStatus::Failed;
    std::thread other([&] {
        otherInUse = ObjectServices::isThreadInUse();
        otherBegin = ObjectServices::beginThreadUse();
        ObjectServices::endThreadUse();
    });
    other.join();
    EXPECT_FALSE(otherInUse);
    EXPECT_EQ(otherBegin, ObjectStatus::Ok);
    // The depth falls from 2 to 1, so the thread stays in use until the next end brings it to 0.
    ObjectServices::endThreadUse();
    EXPECT_TRUE(ObjectServices::isThreadInUse());
    ObjectServices::endThreadUse();
    EXPECT_FALSE(ObjectServices::isThreadInUse());
    // One end too many must not push the depth below 0, or the begin that follows would not start
    // a new use.
    ObjectServices::endThreadUse();
    EXPECT_EQ(ObjectServices::beginThreadUse(), ObjectStatus::Ok);
    ObjectServices::endThreadUse();
}
