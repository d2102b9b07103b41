// vantiro_setup: lays down the data an installation starts with and registers it.
//   vantiro_setup --install-dir <dir> [--registered-path <dir>] [--no-register]
// --registered-path is the directory to publish when the files go into a staging root;
// --no-register leaves the registry alone. Exits non-zero on any failure.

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
    const QCommandLineOption registeredPath(QStringLiteral("registered-path"),
                                            QStringLiteral("Directory to publish (default: the installation directory)."),
                                            QStringLiteral("dir"));
    const QCommandLineOption noRegister(QStringLiteral("no-register"), QStringLiteral("Do not write the registry."));
    options.addOptions({installDir, registeredPath, noRegister});
    options.addHelpOption();
    options.process(app);
    if (options.value(installDir).isEmpty()) {
        std::fprintf(stderr, "vantiro_setup: --install-dir is required\n");
        return 2;
    }
    const QString dir = QDir::cleanPath(QDir(options.value(installDir)).absolutePath());
    const QString published = options.isSet(registeredPath) ? QDir::cleanPath(options.value(registeredPath)) : dir;
    DefaultInstallation installation(dir, published);
    if (!installation.createFiles() || (!options.isSet(noRegister) && !installation.registerPath())) {
        std::fprintf(stderr, "vantiro_setup: %s\n", qPrintable(installation.errorString()));
        return 1;
    }
    return 0;
}
