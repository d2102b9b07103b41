/*
 * Checks the texts that describeStatus gives for status codes. One test compares a table of known
 * codes with their exact texts; the other shows that a code outside the table, success included,
 * gets one common fallback text. Both compare letter for letter, so any change of wording in
 * describeStatus has to be made here too.
 */
#include "platform/objects/ObjectStatus.h"

#include <gtest/gtest.h>

TEST(ObjectStatusTest, DescribesEveryKnownStatusWithItsLogText)
{
    // The codes are kept as quint32 because they lie above 0x7fffffff and would not fit a signed
    // 32-bit number; fromBits turns each into an HResult. Literals split over two lines are joined
    // by the compiler without a break.
    const struct { quint32 status; const char *text; } cases[] = {
        {0x80040154, "A specified class is not registered in the registration database."},
        {0x80040110, "This class cannot be created as part of an aggregate"},
        {0x80004002, "The specified class does not implement the requested interface, or the controlling "
                     "IUnknown does not expose the requested interface"},
        {0x8007000E, "Out of memory"},
        {0x80020001, "The interface identifier passed in riid is not IID_NULL"},
        {0x80020003, "The requested member does not exist, or the call to Invoke tried to set the value of a "
                     "read-only property."},
        {0x80020004, "One of the parameter DISPIDs does not correspond to a parameter on the method. In this "
                     "case, puArgErr should be set to the first parameter that contains the error"},
        {0x80020005, "One or more of the parameters could not be coerced"},
        {0x80020006, "One or more of the names were not known"},
        {0x80020007, "This implementation of IDispatch does not support named parameters"},
        {0x80020008, "One of the parameters in rgvarg is not a valid variant type"},
        {0x80020009, "The application needs to raise an exception."},
        {0x8002000A, "One of the parameters in rgvarg could not be coerced to the specified type"},
        {0x8002000C, "The locale identifier (LCID) was not recognized"},
        {0x8002000E, "The number of elements provided to DISPPARAMS is different from the number of parameters "
                     "accepted by the method or property"},
        {0x8002000F, "A required parameter was omitted"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(describeStatus(ObjectStatus::fromBits(c.status)), QString::fromLatin1(c.text))
            << std::hex << c.status;
}

TEST(ObjectStatusTest, AnyOtherStatusIsAnUnknownError)
{
    // The last two codes fall into gaps of the table above: 0x8002000B lies between 0x8002000A and
    // 0x8002000C, and 0x80020002 between 0x80020001 and 0x80020003. A lookup by range instead of
    // exact value would fail here.
    for (const HResult status : {ObjectStatus::Ok, ObjectStatus::AlreadyInUse, ObjectStatus::Failed,
                                 ObjectStatus::WrongThread, ObjectStatus::LibraryLoadFailed,
                                 ObjectStatus::fromBits(0x8002000B), ObjectStatus::fromBits(0x80020002)})
        EXPECT_EQ(describeStatus(status), QStringLiteral("Unknow Error")) << std::hex << status;
}
