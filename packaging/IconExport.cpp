// Writes the main program's icon, as the programs draw it, to PNG files for the desktop:
//   vantiro_icon_export <directory>
// gives <directory>/<size>/vantiro-picorra.png for every size the icon is drawn at. Run by
// the build for the package's desktop entry.

#include "resources/Artwork.h"
#include "resources/ArtworkIds.h"
#include "resources/PixelBlob.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool exportSize(const QString &directory, int size)
{
    QFile blob(Artwork::iconPath(ArtworkIds::kIconConverter128, size));
    if (!blob.open(QIODevice::ReadOnly))
        return false;
    const QImage icon = PixelBlob::decode(blob.readAll());
    const QString folder = QDir(directory).filePath(QString::number(size));
    return !icon.isNull() && QDir().mkpath(folder)
        && icon.save(QDir(folder).filePath(QStringLiteral("vantiro-picorra.png")), "PNG");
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
    for (int size : ArtworkIds::kIconSizes) {
        if (!exportSize(QString::fromLocal8Bit(argv[1]), size)) {
            std::fprintf(stderr, "vantiro_icon_export: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
