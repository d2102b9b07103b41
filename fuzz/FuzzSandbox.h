#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The process-wide setting every fuzz target runs in: HOME, the XDG configuration
// directories and the runtime directory point below one private temporary folder (removed
// when the process ends), a QGuiApplication on the offscreen platform exists and Qt's
// warnings are dropped (a fatal message still aborts). Nothing a target writes reaches the
// real user's files, so parallel fuzz jobs never meet.
class FuzzSandbox
{
public:
    // The sandbox, set up on first use.
    static FuzzSandbox &instance();

    // A path below the sandbox for a file called name (the folder exists, the file may not).
    QString path(const QString &name) const;
    // Replaces the file called name with bytes and returns its path; aborts when the file
    // cannot be written, since the run would then test nothing.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // The whole content of the file at path; a null array when it cannot be read.
    static QByteArray readFile(const QString &path);

    // Aborts with message when holds is false: a broken promise of the code under test is
    // reported as a crash with the input that caused it.
    static void check(bool holds, const char *message);

    // The fuzzer's bytes as a byte array (a deep copy: the caller's buffer is not kept).
    static QByteArray bytes(const uint8_t *data, size_t size);

private:
    FuzzSandbox();
    QString m_root;
};
