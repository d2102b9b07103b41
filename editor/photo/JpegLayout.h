#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Where the parts of a JPEG stream lie, found from its markers alone without decoding
// anything: the frame header and every scan with the components and coefficients it
// carries. The decoder uses it to leave out scans a reduced size does not need and to find
// the frame header a strip of a scan with restart markers changes.
class JpegLayout
{
public:
    struct Scan
    {
        qsizetype begin = 0;     // the SOS marker
        qsizetype dataBegin = 0; // the first byte after the scan header
        qsizetype end = 0;       // the marker after the entropy-coded data
        QList<int> components;   // component identifiers, as in the frame header
        int spectralStart = 0;   // 0 for a scan that carries DC coefficients
    };

    // Lays out data from its start; an unusable stream gives a layout that is not complete.
    explicit JpegLayout(const QByteArray &data);

    // True when the stream runs from SOI through its scans to EOI.
    bool complete() const { return m_complete; }
    // The first SOF marker, or -1 when there is none.
    qsizetype frame() const { return m_frame; }
    const QList<Scan> &scans() const { return m_scans; }

private:
    bool parse(const QByteArray &data);
    // Reads the scan whose SOS marker is at begin; returns where the next marker starts, or
    // -1 when the data ends first.
    qsizetype parseScan(const QByteArray &data, qsizetype begin);

    bool m_complete = false;
    qsizetype m_frame = -1;
    QList<Scan> m_scans;
};
