/*
 * Gives a fuzz target a private temporary home and a windowless Qt application, plus file and
 * check helpers. The first instance() call creates the folders, points the environment at them,
 * silences Qt's messages and then starts the application; later calls return the same object. A
 * folder that cannot be created and a broken expectation both end in check(), which aborts the
 * process.
 */
#include "fuzz/FuzzSandbox.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The offscreen platform plugin is enough for painting into images and decoding pictures.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "vantiro-fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

QString makePrivateDir(const QString &path)
{
    FuzzSandbox::check(QDir().mkpath(path), "cannot create a sandbox folder");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Decoders and the XML writer warn about every bad input; millions of warnings would only
// slow the run and hide the report that matters.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

FuzzSandbox &FuzzSandbox::instance()
{
    static FuzzSandbox sandbox;
    return sandbox;
}

FuzzSandbox::FuzzSandbox()
{
    // Statics are destroyed in reverse order, so at normal exit the application made below goes
    // first and the folder is removed after it.
    static std::unique_ptr<QTemporaryDir> dir =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantiro-fuzz-XXXXXX"));
    check(dir->isValid(), "cannot create the sandbox");
    m_root = dir->path();
    // The environment must be set before ensureApplication(), because Qt may read these paths
    // while starting.
    qputenv("HOME", makePrivateDir(m_root + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", makePrivateDir(m_root + QStringLiteral("/home/.config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", makePrivateDir(m_root + QStringLiteral("/etc-xdg")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", makePrivateDir(m_root + QStringLiteral("/run")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", makePrivateDir(m_root + QStringLiteral("/cache")).toLocal8Bit());
    makePrivateDir(m_root + QStringLiteral("/files"));
    qInstallMessageHandler(dropMessages);
    ensureApplication();
}

QString FuzzSandbox::path(const QString &name) const
{
    return m_root + QStringLiteral("/files/") + name;
}

QString FuzzSandbox::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString target = path(name);
    QSaveFile file(target);
    // QSaveFile replaces the target only at commit(), so a failed write leaves an earlier file
    // whole.
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit(),
          "cannot write the input file");
    return target;
}

QByteArray FuzzSandbox::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void FuzzSandbox::check(bool holds, const char *message)
{
    if (holds)
        return;
    // Written straight to stderr, because dropMessages would swallow a Qt warning.
    std::fprintf(stderr, "fuzz check failed: %s\n", message);
    std::abort();
}

QByteArray FuzzSandbox::bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
