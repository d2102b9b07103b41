#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// The staged program vantiro run as a whole process, without a display: DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed from its environment.
struct VantiroRun
{
    int exitCode = -1; // -1 when it crashed or did not finish
    QString out;
    QString err;

    // The lines of standard error, without the last line end.
    QStringList errLines() const;

    // For runLoading: the file names of the shared objects the dynamic loader loaded, in order.
    QStringList loaded;
};

namespace VantiroProgram {

// inChild, when given, runs in the child between fork and exec (to set limits, say).
VantiroRun run(const QStringList &arguments, const QByteArray &input = QByteArray(),
               const std::function<void()> &inChild = {});
// The same run with the dynamic loader saying what it loads (LD_DEBUG=files, its lines in
// err as well); the files loaded in VantiroRun::loaded.
VantiroRun runLoading(const QStringList &arguments);
// The same run with library preloaded (LD_PRELOAD).
VantiroRun runPreloading(const QString &library, const QStringList &arguments);
// The staged program's file.
QString path();
// The program started and left running, for a test that ends it itself.
std::unique_ptr<QProcess> start(const QStringList &arguments);

} // namespace VantiroProgram
