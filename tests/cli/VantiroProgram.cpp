/*
 * Runs the program named by the VANTIRO_PROGRAM macro as a child process and collects what it
 * prints. The three run functions each build an environment from withoutDisplay, then hand it to
 * runIn, which feeds the input, waits and fills a VantiroRun. start bypasses runIn and returns the
 * process still running, owned by the caller.
 */
#include "tests/cli/VantiroProgram.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

QStringList VantiroRun::errLines() const
{
    // Blank lines in the middle are dropped too: "a\n\nb\n" counts as two lines.
    return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

QProcessEnvironment withoutDisplay()
{
    // Read afresh on each call, so variables a test has set with qputenv reach the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

QString VantiroProgram::path()
{
    return QStringLiteral(VANTIRO_PROGRAM);
}

std::unique_ptr<QProcess> VantiroProgram::start(const QStringList &arguments)
{
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(withoutDisplay());
    program->start(QStringLiteral(VANTIRO_PROGRAM), arguments);
    return program;
}

namespace {

VantiroRun runIn(const QProcessEnvironment &environment, const QStringList &arguments, const QByteArray &input,
                 const std::function<void()> &inChild)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    // The modifier has to be in place before start, which is when the child is forked.
    if (inChild)
        program.setChildProcessModifier(inChild);
    program.start(QStringLiteral(VANTIRO_PROGRAM), arguments);
    program.write(input);
    // Ends the child's standard input once the data is written; without it, a program reading to
    // the end would hang until the timeout.
    program.closeWriteChannel();
    VantiroRun run;
    // Also false when the program could not be started. The result then keeps exit code -1 and
    // empty output, and the QProcess destructor kills a child still running.
    if (!program.waitForFinished(60000))
        return run;
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

VantiroRun VantiroProgram::run(const QStringList &arguments, const QByteArray &input,
                               const std::function<void()> &inChild)
{
    return runIn(withoutDisplay(), arguments, input, inChild);
}

VantiroRun VantiroProgram::runPreloading(const QString &library, const QStringList &arguments)
{
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("LD_PRELOAD"), library);
    // An address-sanitized program refuses to start when a library is loaded before its
    // runtime, unless told not to check.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    return runIn(environment, arguments, QByteArray(), {});
}

VantiroRun VantiroProgram::runLoading(const QStringList &arguments)
{
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    VantiroRun run = runIn(environment, arguments, QByteArray(), {});
    for (const QString &line : run.errLines()) {
        const qsizetype at = line.indexOf(QLatin1String("file="));
        // The loader prints several lines per object; taking only this kind lists each load once.
        // From "file=/lib/libz.so.1 [0];  generating link map", skipping the five characters of
        // "file=" and cutting at the space leaves the path, and fileName gives "libz.so.1".
        if (at >= 0 && line.contains(QLatin1String("generating link map")))
            run.loaded.append(QFileInfo(line.mid(at + 5).section(QLatin1Char(' '), 0, 0)).fileName());
    }
    return run;
}
