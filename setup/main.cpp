// vantiro_setup: lays down the data an installation starts with and registers it.
//   vantiro_setup --install-dir <dir> [--no-register]
//   vantiro_setup --install-dir <dir> --unregister
// The path is registered per-user for a directory in the user's home, machine-wide (where
// writable) for any other; --no-register leaves the registry alone (for a tree staged below
// another root). --unregister withdraws the registered path when it names <dir> and touches
// no file: Config.xml and the log are the user's data. Exits non-zero on any failure, also
// for a directory in another user's home.

#include "shared/DefaultInstallation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption installDir(QStringLiteral("install-dir"), QStringLiteral("Installation directory."),
                                        QStringLiteral("dir"));
    const QCommandLineOption noRegister(QStringLiteral("no-register"), QStringLiteral("Do not write the registry."));
    const QCommandLineOption unregister(QStringLiteral("unregister"),
                                        QStringLiteral("Withdraw the registered path of this installation."));
    options.addOptions({installDir, noRegister, unregister});
    options.addHelpOption();
    options.process(app);
    if (options.value(installDir).isEmpty()) {
        std::fprintf(stderr, "vantiro_setup: --install-dir is required\n");
        return 2;
    }
    DefaultInstallation installation(QDir::cleanPath(QDir(options.value(installDir)).absolutePath()));
    if (options.isSet(unregister)) {
        if (installation.unregisterPath())
            return 0;
        std::fprintf(stderr, "vantiro_setup: %s\n", qPrintable(installation.errorString()));
        return 1;
    }
    if (!installation.createFiles() || (!options.isSet(noRegister) && !installation.registerPath())) {
        std::fprintf(stderr, "vantiro_setup: %s\n", qPrintable(installation.errorString()));
        return 1;
    }
    return 0;
}
