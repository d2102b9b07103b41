#pragma once

#include <QString>

#include <optional>
#include <utility>

// The outcome of an operation that can fail: its value, or a message saying why there is
// none. Result<void> carries only the message. Small enough for every part to use.
template <typename T>
class Result
{
public:
    static Result success(T value) { return Result(std::move(value), QString()); }
    static Result failure(const QString &message) { return Result(std::nullopt, message); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    // Why there is no value; empty when ok().
    QString message() const { return m_message; }

private:
    Result(std::optional<T> value, QString message)
        : m_value(std::move(value))
        , m_message(std::move(message))
    {
    }

    std::optional<T> m_value;
    QString m_message;
};

template <>
class Result<void>
{
public:
    static Result success() { return Result(true, QString()); }
    static Result failure(const QString &message) { return Result(false, message); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    QString message() const { return m_message; }

private:
    Result(bool ok, QString message)
        : m_ok(ok)
        , m_message(std::move(message))
    {
    }

    bool m_ok;
    QString m_message;
};
