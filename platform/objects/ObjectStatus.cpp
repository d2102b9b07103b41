/*
 * Maps a 32-bit status to a text by a lookup in one constant hash table, with a fixed fallback
 * text. The late-bound call failures declared in the header have entries; of the general failures,
 * Failed, ObjectGone, WrongThread and LibraryLoadFailed have none and so read like an unknown
 * status, as the successes do.
 */
#include "platform/objects/ObjectStatus.h"

#include <QHash>

namespace {

const QHash<HResult, QString> &descriptions()
{
    using namespace ObjectStatus;
    // Built on the first call, once even when several threads arrive together, and only read after
    // that, so lookups need no lock. Each status may be listed once: of two entries with the same
    // key, the later would replace the earlier.
    static const QHash<HResult, QString> texts{
        {ClassNotRegistered, QStringLiteral("A specified class is not registered in the registration database.")},
        {NoAggregation, QStringLiteral("This class cannot be created as part of an aggregate")},
        {NoInterface, QStringLiteral("The specified class does not implement the requested interface, or the "
                                     "controlling IUnknown does not expose the requested interface")},
        {OutOfMemory, QStringLiteral("Out of memory")},
        {UnknownInterface, QStringLiteral("The interface identifier passed in riid is not IID_NULL")},
        {MemberNotFound, QStringLiteral("The requested member does not exist, or the call to Invoke tried to set "
                                        "the value of a read-only property.")},
        {ParamNotFound, QStringLiteral("One of the parameter DISPIDs does not correspond to a parameter on the "
                                       "method. In this case, puArgErr should be set to the first parameter "
                                       "that contains the error")},
        {TypeMismatch, QStringLiteral("One or more of the parameters could not be coerced")},
        {UnknownName, QStringLiteral("One or more of the names were not known")},
        {NoNamedArgs, QStringLiteral("This implementation of IDispatch does not support named parameters")},
        {BadVarType, QStringLiteral("One of the parameters in rgvarg is not a valid variant type")},
        {Exception, QStringLiteral("The application needs to raise an exception.")},
        {Overflow, QStringLiteral("One of the parameters in rgvarg could not be coerced to the specified type")},
        {UnknownLocale, QStringLiteral("The locale identifier (LCID) was not recognized")},
        {BadParamCount, QStringLiteral("The number of elements provided to DISPPARAMS is different from the "
                                       "number of parameters accepted by the method or property")},
        {ParamNotOptional, QStringLiteral("A required parameter was omitted")},
    };
    return texts;
}

} // namespace

QString describeStatus(HResult status)
{
    // A missing key leaves the table unchanged. 0x80020005 finds the TypeMismatch text, while
    // 0x80004005 (Failed) finds nothing and gives the fallback.
    return descriptions().value(status, QStringLiteral("Unknow Error"));
}
