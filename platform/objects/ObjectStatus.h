#pragma once

#include <QString>
#include <QtGlobal>

// The outcome of an object-services operation, as a 32-bit status in the platform's HRESULT
// form: zero and positive values are successes, negative values (high bit set) are failures.
using HResult = qint32;

namespace ObjectStatus {

constexpr HResult fromBits(quint32 bits) { return static_cast<HResult>(bits); }

inline constexpr HResult Ok = 0;
// Success: the thread had already begun its use of the object services.
inline constexpr HResult AlreadyInUse = 1;

inline constexpr HResult NoInterface = fromBits(0x80004002);
inline constexpr HResult Failed = fromBits(0x80004005);
inline constexpr HResult OutOfMemory = fromBits(0x8007000E);
inline constexpr HResult ObjectGone = fromBits(0x80010108);
inline constexpr HResult WrongThread = fromBits(0x8001010E);
inline constexpr HResult NoAggregation = fromBits(0x80040110);
inline constexpr HResult ClassNotRegistered = fromBits(0x80040154);
inline constexpr HResult LibraryLoadFailed = fromBits(0x800401F9);

// Failures of late-bound calls.
inline constexpr HResult UnknownInterface = fromBits(0x80020001);
inline constexpr HResult MemberNotFound = fromBits(0x80020003);
inline constexpr HResult ParamNotFound = fromBits(0x80020004);
inline constexpr HResult TypeMismatch = fromBits(0x80020005);
inline constexpr HResult UnknownName = fromBits(0x80020006);
inline constexpr HResult NoNamedArgs = fromBits(0x80020007);
inline constexpr HResult BadVarType = fromBits(0x80020008);
inline constexpr HResult Exception = fromBits(0x80020009);
inline constexpr HResult Overflow = fromBits(0x8002000A);
inline constexpr HResult UnknownLocale = fromBits(0x8002000C);
inline constexpr HResult BadParamCount = fromBits(0x8002000E);
inline constexpr HResult ParamNotOptional = fromBits(0x8002000F);

constexpr bool failed(HResult status) { return status < 0; }

} // namespace ObjectStatus

// The text that log lines give for a failed status; "Unknow Error" for any status without
// a description of its own (successes included).
QString describeStatus(HResult status);
