#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// Every picture the programs name, each with the resource file name Artwork looks it up by.
class ArtworkCatalog
{
public:
    struct Entry {
        QString fileName; // e.g. "bitmap_184.vpx", a PixelBlob
        std::function<QImage()> draw;
    };

    static QList<Entry> entries();

    // Draws every entry into directory and writes "artwork.qrc" listing them under the
    // prefix "/artwork". Returns false with error set when a file cannot be written.
    static bool writeAll(const QString &directory, QString *error);

private:
    static void addBitmaps(QList<Entry> &entries);
    static void addMenuPictures(QList<Entry> &entries);
    static void addCursorsAndIcons(QList<Entry> &entries);
};
