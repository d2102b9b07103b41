/*
 * Reaches a QObject's methods and properties by name through its meta-object. A call goes from
 * idOfName, which yields a method index, to invoke, which picks the variant for the argument
 * count, converts the arguments and runs the method through metacall. Property access looks the
 * name up directly and converts a written value in the same way. The object may be deleted
 * elsewhere or live on another thread, so these paths check that first. Failures come back as
 * statuses, and so does whatever the member's own code throws.
 */
#include "platform/objects/DispatchObject.h"

#include "platform/objects/VariantCoercion.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QThread>

#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {

bool sameName(const QByteArray &memberName, const QString &name)
{
    return QString::fromLatin1(memberName).compare(name, Qt::CaseInsensitive) == 0;
}

bool isCallable(const QMetaMethod &method)
{
    // Leaves out signals and constructors as well as protected and private members.
    return method.access() == QMetaMethod::Public
           && (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot);
}

// Members that QObject itself declares come first and are never offered.
int firstOwnMethod() { return QObject::staticMetaObject.methodCount(); }
int firstOwnProperty() { return QObject::staticMetaObject.propertyCount(); }

bool isMethodId(const QMetaObject *meta, int id)
{
    // The id comes from the caller, so its range is tested before the meta-object is asked for
    // that method. UnknownMemberId (-1) already fails the first comparison.
    return id >= firstOwnMethod() && id < meta->methodCount() && isCallable(meta->method(id));
}

int firstMethodNamed(const QMetaObject *meta, const QString &name)
{
    // Indices run from the base class to the derived ones, so the match nearest to QObject wins.
    // The index found stands for the name only; invoke chooses among the variants later.
    for (int i = firstOwnMethod(); i < meta->methodCount(); ++i) {
        if (isCallable(meta->method(i)) && sameName(meta->method(i).name(), name))
            return i;
    }
    return DispatchObject::UnknownMemberId;
}

// The variant of method (same name) that takes count parameters.
std::optional<QMetaMethod> variantTaking(const QMetaObject *meta, const QMetaMethod &method, qsizetype count)
{
    for (int i = firstOwnMethod(); i < meta->methodCount(); ++i) {
        const QMetaMethod candidate = meta->method(i);
        // The name is compared exactly here, so methods that differ only in case stay apart. Qt
        // lists a method with default arguments once for each count: f(int a, int b = 2) appears
        // with two parameters and with one, so a single argument finds the second form. Among
        // overloads with equal counts the first listed is taken.
        if (isCallable(candidate) && candidate.name() == method.name() && candidate.parameterCount() == count)
            return candidate;
    }
    return std::nullopt;
}

std::optional<QMetaProperty> propertyNamed(const QMetaObject *meta, const QString &name)
{
    for (int i = firstOwnProperty(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (sameName(property.name(), name))
            return property;
    }
    return std::nullopt;
}

// Storage for the method's return value, or an invalid variant when it returns nothing.
QVariant returnSlot(const QMetaMethod &method)
{
    const QMetaType type = method.returnMetaType();
    if (!type.isValid() || type.id() == QMetaType::Void)
        return QVariant();
    // Holds a default-constructed value of the return type, whose memory the call then writes
    // into.
    return QVariant(type, nullptr);
}

HResult coerceArguments(const QMetaMethod &method, const QVariantList &args, std::vector<QVariant> &values)
{
    // Sized once, up front: callMethod takes pointers into these elements, so the vector must not
    // grow after that.
    values.resize(args.size());
    for (qsizetype i = 0; i < args.size(); ++i) {
        const HResult status = VariantCoercion::coerce(args[i], method.parameterMetaType(int(i)), values[i]);
        // The first argument that fails ends the call before the method has run.
        if (ObjectStatus::failed(status))
            return status;
    }
    return ObjectStatus::Ok;
}

// Runs a member's code, turning whatever it throws into a status.
template <typename Code>
HResult guarded(Code &&code)
{
    // Running out of memory keeps a status of its own; every other exception, of whatever type,
    // becomes Exception.
    try {
        return code();
    } catch (const std::bad_alloc &) {
        return ObjectStatus::OutOfMemory;
    } catch (...) {
        return ObjectStatus::Exception;
    }
}

HResult callMethod(QObject *object, const QMetaMethod &method, std::vector<QVariant> &values, QVariant &returned)
{
    // QMetaMethod::invoke stops at ten arguments; the argument array has no such limit.
    std::vector<void *> argv;
    argv.reserve(values.size() + 1);
    // Entry 0 is the place for the return value and the parameters follow from entry 1, so two
    // arguments make three entries. A null entry 0 tells the generated code to drop the result.
    argv.push_back(returned.isValid() ? returned.data() : nullptr);
    for (QVariant &value : values)
        argv.push_back(value.data());
    return guarded([&] {
        // methodIndex counts from the top of the class hierarchy, as metacall expects.
        QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data());
        return ObjectStatus::Ok;
    });
}

} // namespace

DispatchObject::DispatchObject(QObject *object)
    : m_object(object)
{
}

DispatchObject::~DispatchObject()
{
    destroyObject();
}

DispatchObject::DispatchObject(DispatchObject &&other) noexcept
    : m_object(std::exchange(other.m_object, nullptr))
{
}

DispatchObject &DispatchObject::operator=(DispatchObject &&other) noexcept
{
    // Without this test, assigning a wrapper to itself would delete the object it is meant to
    // keep.
    if (this != &other) {
        destroyObject();
        m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
}

void DispatchObject::destroyObject()
{
    // The QPointer turns null when something else deletes the object, so this then deletes nothing
    // instead of deleting twice.
    delete m_object.data();
    m_object = nullptr;
}

HResult DispatchObject::checkReachable() const
{
    // Must come first, since the thread test goes through the pointer.
    if (m_object.isNull())
        return ObjectStatus::ObjectGone;
    if (m_object->thread() != QThread::currentThread())
        return ObjectStatus::WrongThread;
    return ObjectStatus::Ok;
}

int DispatchObject::idOfName(const QString &name, HResult *status) const
{
    HResult outcome = checkReachable();
    // The meta-object is asked only when the check passed, as the pointer may be null otherwise. A
    // failed check keeps its own status and is not turned into UnknownName below.
    const int id = ObjectStatus::failed(outcome) ? UnknownMemberId : firstMethodNamed(m_object->metaObject(), name);
    if (!ObjectStatus::failed(outcome) && id == UnknownMemberId)
        outcome = ObjectStatus::UnknownName;
    if (status)
        *status = outcome;
    return id;
}

HResult DispatchObject::invoke(int id, const QVariantList &args, QVariant *result)
{
    if (const HResult status = checkReachable(); ObjectStatus::failed(status))
        return status;
    const QMetaObject *meta = m_object->metaObject();
    if (!isMethodId(meta, id))
        return ObjectStatus::MemberNotFound;
    // The id may stand for a variant with another parameter count; only its name matters here. An
    // id whose own method takes two parameters still serves a call with one if such a variant
    // exists.
    const std::optional<QMetaMethod> method = variantTaking(meta, meta->method(id), args.size());
    if (!method)
        return ObjectStatus::BadParamCount;
    std::vector<QVariant> values;
    if (const HResult status = coerceArguments(*method, args, values); ObjectStatus::failed(status))
        return status;
    QVariant returned = returnSlot(*method);
    const HResult status = callMethod(m_object, *method, values, returned);
    // On failure the caller's result keeps its former value.
    if (result && !ObjectStatus::failed(status))
        *result = returned;
    return status;
}

HResult DispatchObject::call(const QString &name, const QVariantList &args, QVariant *result)
{
    HResult status = ObjectStatus::Ok;
    const int id = idOfName(name, &status);
    if (ObjectStatus::failed(status))
        return status;
    return invoke(id, args, result);
}

HResult DispatchObject::getProperty(const QString &name, QVariant &value) const
{
    if (const HResult status = checkReachable(); ObjectStatus::failed(status))
        return status;
    const std::optional<QMetaProperty> property = propertyNamed(m_object->metaObject(), name);
    if (!property)
        return ObjectStatus::UnknownName;
    if (!property->isReadable())
        return ObjectStatus::MemberNotFound;
    return guarded([&] {
        // Assigned only once the read has returned, so a getter that throws leaves value as it
        // was.
        value = property->read(m_object);
        return ObjectStatus::Ok;
    });
}

HResult DispatchObject::setProperty(const QString &name, const QVariant &value)
{
    if (const HResult status = checkReachable(); ObjectStatus::failed(status))
        return status;
    const std::optional<QMetaProperty> property = propertyNamed(m_object->metaObject(), name);
    if (!property)
        return ObjectStatus::UnknownName;
    if (!property->isWritable())
        return ObjectStatus::MemberNotFound;
    QVariant converted;
    // Converted before the write, so a value that does not fit never reaches the setter.
    if (const HResult status = VariantCoercion::coerce(value, property->metaType(), converted);
        ObjectStatus::failed(status))
        return status;
    return guarded([&] {
        return property->write(m_object, converted) ? ObjectStatus::Ok : ObjectStatus::TypeMismatch;
    });
}
