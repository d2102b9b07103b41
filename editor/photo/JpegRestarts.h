#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>
#include <vector>

class PageBuffer;

// The restart markers in the entropy-coded data of a file's only scan, found by reading the
// file through small windows in parts that are scanned on several threads at once. Inside
// entropy-coded data every 0xFF byte is a stuffed data byte or the start of a marker, so a
// part can be scanned from anywhere: a marker belongs to the part that holds its code byte.
class JpegRestarts
{
public:
    // The data from dataBegin to the end of file, cut into count parts.
    JpegRestarts(const PageBuffer &file, qsizetype dataBegin, int count);

    int count() const { return int(m_parts.size()); }
    // Scans part k; false when the file cannot be read. Parts may be scanned on several
    // threads at once, each by one thread.
    bool scan(int k);
    // Once every part is scanned: where each restart marker starts, when the data holds
    // them numbered 0 to 7 over and over and ends with the end of the image; nothing when it
    // holds anything else (another scan, a marker out of order).
    std::optional<QList<qsizetype>> markers() const;

private:
    struct Part
    {
        qsizetype from = 0; // the code bytes from here on belong to the part
        qsizetype to = 0;
        QList<qsizetype> restarts; // the 0xFF before each restart marker's code
        QList<int> numbers;        // each restart marker's number, 0 to 7
        qsizetype other = -1;      // the first other marker, where the part stops
        int otherCode = 0;
    };

    const PageBuffer &m_file;
    std::vector<Part> m_parts;
};
