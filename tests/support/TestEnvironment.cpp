/*
 * Builds a temporary folder tree and points the process environment at it. The path functions all
 * derive from root(), so they work only between setUp() and tearDown().
 */
#include "tests/support/TestEnvironment.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> &sandbox()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

QString makeDir(const QString &path, QFile::Permissions permissions)
{
    // Permissions are set explicitly because those mkpath() gives depend on the umask; a runtime
    // directory is expected to be the owner's alone.
    QDir().mkpath(path);
    QFile::setPermissions(path, permissions);
    return path;
}

const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

void TestEnvironment::setUp()
{
    // This comes first, as every path below is built on it. The X's are replaced by a unique
    // suffix, which keeps parallel processes apart.
    sandbox() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantiro-test-XXXXXX"));
    makeDir(home(), kPrivate);
    makeDir(machineConfigDir(), kPrivate);
    makeDir(userConfigDir(), kPrivate);
    makeDir(runtimeDir(), kPrivate);
    qputenv("HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", machineConfigDir().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", userConfigDir().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    qputenv("XDG_DATA_HOME", makeDir(root() + QStringLiteral("/data"), kPrivate).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", makeDir(root() + QStringLiteral("/cache"), kPrivate).toLocal8Bit());
    // Proxy and base address settings of the machine would otherwise reach the tests.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("https_proxy");
    qunsetenv("HTTPS_PROXY");
    qunsetenv("SMS_COMAPI_BASE_URL");
}

void TestEnvironment::tearDown()
{
    // Destroying the QTemporaryDir deletes the folder with its contents.
    sandbox().reset();
}

QString TestEnvironment::root()
{
    return sandbox()->path();
}

QString TestEnvironment::home()
{
    return root() + QStringLiteral("/home");
}

QString TestEnvironment::machineConfigDir()
{
    return root() + QStringLiteral("/etc-xdg");
}

QString TestEnvironment::userConfigDir()
{
    return home() + QStringLiteral("/.config");
}

QString TestEnvironment::runtimeDir()
{
    return root() + QStringLiteral("/run");
}

QString TestEnvironment::makeTempDir(const QString &hint)
{
    // One counter serves all hints: "a" then "b" give a-0 and b-1. It is atomic, so threads get
    // different numbers too.
    static QAtomicInt counter;
    const QString path = root() + QStringLiteral("/%1-%2").arg(hint).arg(counter.fetchAndAddRelaxed(1));
    return makeDir(path, kPrivate);
}
