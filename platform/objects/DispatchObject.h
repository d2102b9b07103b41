#pragma once

#include "platform/objects/ObjectStatus.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QObject;

// An object reached by late binding: methods (Q_INVOKABLE and public slots) and properties
// (Q_PROPERTY) are found by name, any case, and called with QVariant values. Members that
// QObject itself declares are not offered.
//
// Arguments are converted to each parameter's type before the call: bool, QString, qint16
// and qint32 follow the automation rules (a whole number in range converts to an integer
// type, anything out of range or not a number is a coercion failure; a null QString, or an
// invalid QVariant given for a QString, arrives as a null QString, an empty one as empty);
// other types follow QVariant's conversions. Any number of arguments may be passed.
//
// The wrapper owns its object and deletes it when it goes (unless something else, such as
// a control's parent widget, deleted it first). Calls are accepted only on the object's
// own thread; from any other thread they fail with WrongThread.
class DispatchObject
{
public:
    // The identifier of a name that is not a member.
    static constexpr int UnknownMemberId = -1;

    DispatchObject() = default;
    // Takes ownership of object.
    explicit DispatchObject(QObject *object);
    ~DispatchObject();
    DispatchObject(DispatchObject &&other) noexcept;
    DispatchObject &operator=(DispatchObject &&other) noexcept;
    DispatchObject(const DispatchObject &) = delete;
    DispatchObject &operator=(const DispatchObject &) = delete;

    // True when there is no object (never created, moved away or already deleted).
    bool isNull() const { return m_object.isNull(); }
    // The object itself (still owned by the wrapper), or nullptr.
    QObject *object() const { return m_object.data(); }

    // The identifier of the method called name. An unknown name gives UnknownMemberId and
    // the status UnknownName.
    int idOfName(const QString &name, HResult *status = nullptr) const;

    // Calls the method id with positional arguments. Where the method has variants with
    // default arguments, the one taking args.size() parameters is called. result, when
    // given, receives the return value (an invalid QVariant for a void method).
    // Statuses: MemberNotFound for UnknownMemberId or any id that is not a method,
    // BadParamCount, TypeMismatch, Exception when the method throws, ObjectGone, WrongThread.
    HResult invoke(int id, const QVariantList &args, QVariant *result = nullptr);

    // idOfName and invoke in one step.
    HResult call(const QString &name, const QVariantList &args, QVariant *result = nullptr);

    // Reads a property. UnknownName for a name that is not a property, MemberNotFound for
    // a property that cannot be read.
    HResult getProperty(const QString &name, QVariant &value) const;

    // Writes a property, converting value as for an argument. UnknownName for a name that
    // is not a property, MemberNotFound for a read-only property, TypeMismatch when the
    // value cannot be converted or the object refuses it.
    HResult setProperty(const QString &name, const QVariant &value);

private:
    HResult checkReachable() const;
    void destroyObject();

    QPointer<QObject> m_object;
};
