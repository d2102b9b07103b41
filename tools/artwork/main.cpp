// Draws every bitmap, cursor and icon of the programs into the directory given as the only
// argument, together with the resource list "artwork.qrc", and the main program's icon as
// PNG files for the desktop entry (desktop/<size>/vantiro-picorra.png). Run by the build.

#include "tools/artwork/ArtworkCatalog.h"
#include "tools/artwork/IconArt.h"

#include "resources/ArtworkIds.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeDesktopIcons(const QString &directory)
{
    for (int size : ArtworkIds::kIconSizes) {
        const QString folder = QDir(directory).filePath(QStringLiteral("desktop/%1").arg(size));
        if (!QDir().mkpath(folder)
            || !IconArt::converter(size).save(QDir(folder).filePath(QStringLiteral("vantiro-picorra.png")), "PNG"))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString error;
    if (!ArtworkCatalog::writeAll(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!writeDesktopIcons(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write the desktop icons\n");
        return 1;
    }
    return 0;
}
