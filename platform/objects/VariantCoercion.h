#pragma once

#include "platform/objects/ObjectStatus.h"

#include <QMetaType>
#include <QVariant>

// Conversion of a late-bound call's values to the types its member declares.
class VariantCoercion
{
public:
    // Converts value to target into out. bool, QString, qint16 and qint32 follow the
    // automation rules: integers accept whole numbers (integers, whole finite doubles,
    // decimal text) within the type's range; bool accepts bools, numbers (non-zero is
    // true) and the texts "true"/"false" (any case) or a number; QString accepts anything
    // QVariant can show as text and keeps null apart from empty, an invalid value giving
    // a null QString. Other types take the value as it is or through QVariant's own
    // conversion. Returns Ok or TypeMismatch.
    static HResult coerce(const QVariant &value, QMetaType target, QVariant &out);

private:
    static HResult toBool(const QVariant &value, QVariant &out);
    static HResult toText(const QVariant &value, QVariant &out);
    static HResult toOther(const QVariant &value, QMetaType target, QVariant &out);
    template <typename Integer>
    static HResult toInteger(const QVariant &value, QVariant &out);
};
