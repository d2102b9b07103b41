/*
 * Checks how DispatchObject finds methods by name or id, converts arguments, reads and writes
 * properties, and reports failures as statuses. The fixture has ObjectServices create a new
 * Vantiro.Test.Calls object for each test, so its counters start at zero and no state passes
 * between tests. Calls expected to fail go to the wrapper directly, since callOk reports anything
 * but Ok as a test failure. The last tests cover the wrapper itself: its thread, its empty state
 * and its ownership of the object.
 */
#include "platform/objects/DispatchObject.h"

#include "platform/objects/ObjectServices.h"
#include "tests/platform/objects/ObjectsTestTree.h"

#include <QObject>
#include <QVariantList>

#include <gtest/gtest.h>

#include <thread>

namespace {

class DispatchObjectTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test runs on a wrapper that
    // was never filled.
    void SetUp() override
    {
        ASSERT_EQ(ObjectServices(ObjectsTestTree::root()).create(QStringLiteral("Vantiro.Test.Calls"), m_calls),
                  ObjectStatus::Ok);
    }

    // Calls name and returns the result; the call must succeed.
    QVariant callOk(const char *name, const QVariantList &args)
    {
        QVariant result;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a QVariant. After a failed call the test goes on with whatever
        // result holds.
        EXPECT_EQ(m_calls.call(QString::fromLatin1(name), args, &result), ObjectStatus::Ok) << name;
        return result;
    }

    DispatchObject m_calls;
};

} // namespace

TEST_F(DispatchObjectTest, NamesAreFoundInAnyCase)
{
    // Starts as Failed, so the Ok expected below can only come from idOfName.
    HResult status = ObjectStatus::Failed;
    const int id = m_calls.idOfName(QStringLiteral("Add"), &status);
    EXPECT_EQ(status, ObjectStatus::Ok);
    EXPECT_NE(id, DispatchObject::UnknownMemberId);
    EXPECT_EQ(m_calls.idOfName(QStringLiteral("ADD")), id);
    EXPECT_EQ(m_calls.idOfName(QStringLiteral("add")), id);
}

TEST_F(DispatchObjectTest, NamesThatAreNoMethodOfTheObjectAreUnknown)
{
    // Properties, signals and QObject's own members are not methods of the object.
    for (const char *name : {"Nope", "", "Label", "destroyed", "deleteLater", "objectNameChanged"}) {
        // Set back to Ok for each name, so a lookup that leaves it untouched fails the check.
        HResult status = ObjectStatus::Ok;
        EXPECT_EQ(m_calls.idOfName(QString::fromLatin1(name), &status), DispatchObject::UnknownMemberId) << name;
        EXPECT_EQ(status, ObjectStatus::UnknownName) << name;
    }
    EXPECT_EQ(m_calls.call(QStringLiteral("deleteLater"), {}), ObjectStatus::UnknownName);
    EXPECT_FALSE(m_calls.isNull());
}

TEST_F(DispatchObjectTest, IdsThatAreNoMethodAreMemberNotFound)
{
    // A signal has a valid index in the meta-object, so invoke has to check what kind of member an
    // id names, not just its range.
    const int signalIndex = m_calls.object()->metaObject()->indexOfSignal("destroyed(QObject*)");
    for (const int id : {DispatchObject::UnknownMemberId, signalIndex, 100000, -7})
        EXPECT_EQ(m_calls.invoke(id, {}), ObjectStatus::MemberNotFound) << id;
}

TEST_F(DispatchObjectTest, ArgumentsAreConvertedToTheParameterTypes)
{
    EXPECT_EQ(callOk("Negate", {true}), QVariant(false));
    EXPECT_EQ(callOk("Negate", {0}), QVariant(true));
    EXPECT_EQ(callOk("Widen", {-300}), QVariant::fromValue(qint32(-300)));
    EXPECT_EQ(callOk("Widen", {QVariant::fromValue(qint16(32767))}), QVariant::fromValue(qint32(32767)));
    // Both arguments become integers first: the text "2" gives 2, 3.0 gives 3, and the sum is 5.
    EXPECT_EQ(callOk("Add", {QStringLiteral("2"), 3.0}), QVariant::fromValue(qint32(5)));
    EXPECT_EQ(callOk("Echo", {5}), QVariant(QStringLiteral("5")));
}

TEST_F(DispatchObjectTest, ArgumentsThatCannotBeCoercedAreRefusedBeforeTheCall)
{
    // 40000 is a number but lies above 32767, the top of the signed 16-bit range; the other cases
    // hold a value with no numeric or boolean meaning.
    const struct { const char *name; QVariantList args; } cases[] = {
        {"Widen", {40000}},
        {"Widen", {QStringLiteral("many")}},
        {"Add", {1, QVariantList{2}}},
        {"Negate", {QStringLiteral("maybe")}},
        {"Add", {1, QVariant()}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(m_calls.call(QString::fromLatin1(c.name), c.args), ObjectStatus::TypeMismatch) << c.name;
}

TEST_F(DispatchObjectTest, WrongArgumentCountIsRefusedAndNothingRuns)
{
    EXPECT_EQ(m_calls.call(QStringLiteral("Add"), {1}), ObjectStatus::BadParamCount);
    EXPECT_EQ(m_calls.call(QStringLiteral("Add"), {1, 2, 3}), ObjectStatus::BadParamCount);
    EXPECT_EQ(m_calls.call(QStringLiteral("Touch"), {1}), ObjectStatus::BadParamCount);
    // Touch raises TouchCount each time it runs, so 0 shows that the refused call above never
    // reached it.
    QVariant count;
    ASSERT_EQ(m_calls.getProperty(QStringLiteral("TouchCount"), count), ObjectStatus::Ok);
    EXPECT_EQ(count.toInt(), 0);
}

TEST_F(DispatchObjectTest, DefaultArgumentsMakeShorterCallsValid)
{
    // The default for the second argument is 2, giving 3 * 2 = 6; passing 5 replaces it, giving 3
    // * 5 = 15. The first argument has no default, so an empty list is refused.
    EXPECT_EQ(callOk("Scale", {3}).toInt(), 6);
    EXPECT_EQ(callOk("Scale", {3, 5}).toInt(), 15);
    EXPECT_EQ(m_calls.call(QStringLiteral("Scale"), {}), ObjectStatus::BadParamCount);
}

TEST_F(DispatchObjectTest, TwelveArgumentsArriveInOrder)
{
    // The last two arguments differ only in being null and empty. Join writes the first as <null>
    // and the second as nothing, which is why the expected text ends with a bar.
    const QVariantList args{QStringLiteral("447700900123,447700900124"), 1, QStringLiteral("Sender"), 0, 50,
                            QStringLiteral("0000"), 0, 0, QStringLiteral("410"), QStringLiteral("03"), QString(),
                            QStringLiteral("")};
    EXPECT_EQ(callOk("Join", args).toString(),
              QStringLiteral("447700900123,447700900124|1|Sender|0|50|0000|0|0|410|03|<null>|"));
    EXPECT_EQ(m_calls.call(QStringLiteral("Join"), args.mid(0, 11)), ObjectStatus::BadParamCount);
}

TEST_F(DispatchObjectTest, NullAndEmptyTextsStayApartAcrossTheCall)
{
    EXPECT_EQ(callOk("Kind", {QString()}).toString(), QStringLiteral("null"));
    // An invalid QVariant passes as null text for a string parameter, though Add refuses it for a
    // number.
    EXPECT_EQ(callOk("Kind", {QVariant()}).toString(), QStringLiteral("null"));
    EXPECT_EQ(callOk("Kind", {QStringLiteral("")}).toString(), QStringLiteral("empty"));
    EXPECT_TRUE(callOk("Echo", {QString()}).toString().isNull());
    // QString compares null and empty as equal, so a plain comparison would not tell them apart.
    const QString empty = callOk("Echo", {QStringLiteral("")}).toString();
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(DispatchObjectTest, VoidMethodsRunAndGiveNoResult)
{
    // Preset to 42 to show that a void call clears the caller's result.
    QVariant result(42);
    ASSERT_EQ(m_calls.call(QStringLiteral("Touch"), {}, &result), ObjectStatus::Ok);
    EXPECT_FALSE(result.isValid());
    ASSERT_EQ(m_calls.call(QStringLiteral("touch"), {}), ObjectStatus::Ok);
    QVariant count;
    ASSERT_EQ(m_calls.getProperty(QStringLiteral("TouchCount"), count), ObjectStatus::Ok);
    EXPECT_EQ(count, QVariant::fromValue(qint32(2)));
}

TEST_F(DispatchObjectTest, AThrowingMethodIsAnExceptionStatus)
{
    // Here the preset value has to survive: a method that throws leaves the caller's result alone.
    QVariant result(42);
    EXPECT_EQ(m_calls.call(QStringLiteral("Fail"), {}, &result), ObjectStatus::Exception);
    EXPECT_EQ(result, QVariant(42));
}

TEST_F(DispatchObjectTest, PropertiesAreReadAndWrittenByName)
{
    ASSERT_EQ(m_calls.setProperty(QStringLiteral("label"), QStringLiteral("Logo")), ObjectStatus::Ok);
    ASSERT_EQ(m_calls.setProperty(QStringLiteral("Level"), 7), ObjectStatus::Ok);
    QVariant label;
    QVariant level;
    ASSERT_EQ(m_calls.getProperty(QStringLiteral("Label"), label), ObjectStatus::Ok);
    ASSERT_EQ(m_calls.getProperty(QStringLiteral("LEVEL"), level), ObjectStatus::Ok);
    EXPECT_EQ(label, QVariant(QStringLiteral("Logo")));
    EXPECT_EQ(level, QVariant::fromValue(qint16(7)));
}

TEST_F(DispatchObjectTest, PropertyFailuresAreStatusesAndChangeNothing)
{
    ASSERT_EQ(m_calls.setProperty(QStringLiteral("Level"), 7), ObjectStatus::Ok);
    // 70000 does not fit the 16-bit Level. It has to be refused, not cut down to 70000 - 65536 =
    // 4464.
    EXPECT_EQ(m_calls.setProperty(QStringLiteral("Level"), 70000), ObjectStatus::TypeMismatch);
    // TouchCount exists but cannot be written, hence MemberNotFound. UnknownName is for names that
    // are no property of the object, which includes QObject's own objectName and the method Touch.
    EXPECT_EQ(m_calls.setProperty(QStringLiteral("TouchCount"), 5), ObjectStatus::MemberNotFound);
    QVariant value;
    for (const char *name : {"Missing", "objectName", "Touch"}) {
        EXPECT_EQ(m_calls.setProperty(QString::fromLatin1(name), 1), ObjectStatus::UnknownName) << name;
        EXPECT_EQ(m_calls.getProperty(QString::fromLatin1(name), value), ObjectStatus::UnknownName) << name;
    }
    ASSERT_EQ(m_calls.getProperty(QStringLiteral("Level"), value), ObjectStatus::Ok);
    EXPECT_EQ(value.toInt(), 7);
    ASSERT_EQ(m_calls.getProperty(QStringLiteral("TouchCount"), value), ObjectStatus::Ok);
    EXPECT_EQ(value.toInt(), 0);
}

TEST_F(DispatchObjectTest, CallsFromAnotherThreadAreRefused)
{
    HResult lookup = ObjectStatus::Ok;
    HResult call = ObjectStatus::Ok;
    HResult read = ObjectStatus::Ok;
    std::thread other([&] {
        m_calls.idOfName(QStringLiteral("Touch"), &lookup);
        call = m_calls.call(QStringLiteral("Touch"), {});
        QVariant value;
        read = m_calls.getProperty(QStringLiteral("TouchCount"), value);
    });
    // The join comes before the checks because it makes the other thread's writes to the captured
    // locals visible here.
    other.join();
    EXPECT_EQ(lookup, ObjectStatus::WrongThread);
    EXPECT_EQ(call, ObjectStatus::WrongThread);
    EXPECT_EQ(read, ObjectStatus::WrongThread);
    // The thread that created the object in SetUp can still call it after the refusals.
    EXPECT_EQ(m_calls.call(QStringLiteral("Touch"), {}), ObjectStatus::Ok);
}

TEST_F(DispatchObjectTest, AnEmptyOrMovedFromWrapperReachesNothing)
{
    DispatchObject moved = std::move(m_calls);
    EXPECT_FALSE(moved.isNull());
    EXPECT_TRUE(m_calls.isNull());
    HResult status = ObjectStatus::Ok;
    EXPECT_EQ(m_calls.idOfName(QStringLiteral("Touch"), &status), DispatchObject::UnknownMemberId);
    EXPECT_EQ(status, ObjectStatus::ObjectGone);
    // Without an object the id no longer matters: the answer is ObjectGone, not MemberNotFound.
    EXPECT_EQ(m_calls.invoke(0, {}), ObjectStatus::ObjectGone);
    QVariant value;
    EXPECT_EQ(m_calls.getProperty(QStringLiteral("Label"), value), ObjectStatus::ObjectGone);
    EXPECT_EQ(m_calls.setProperty(QStringLiteral("Label"), value), ObjectStatus::ObjectGone);
}

TEST_F(DispatchObjectTest, TheWrapperDeletesItsObject)
{
    // QPointer turns null when its object is destroyed, so it observes the deletion without owning
    // anything.
    const QPointer<QObject> watched = m_calls.object();
    m_calls = DispatchObject(new QObject);
    EXPECT_TRUE(watched.isNull());
}
