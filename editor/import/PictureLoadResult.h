#pragma once

#include "editor/model/FileReport.h"

// The outcome of reading a picture file. Most failures come with a report for the window to
// show in its message box; a file the decoder does not accept fails silently.
class PictureLoadResult
{
public:
    enum class Status {
        Loaded,
        CutShort,       // loaded as far as the file goes, which ends early: the cut-short report
        NotDecoded,     // the decoder rejected the file: no report
        Unreadable,     // the file is missing, no regular file, or cannot be read: the not-an-image report
        CannotOpen,     // the system refused to open the file: a report that gives its reason
        LowOnResources, // not enough memory for the picture: the low-on-resources report
        StreamFailed,   // the decoder's input could not be set up: configuration error LPF@OP1
        NoStream,       // setting up the decoder's input gave nothing: configuration error LPF@OP2
    };

    PictureLoadResult(Status status = Status::Loaded)
        : m_status(status)
    {
    }
    // A file the system would not open, with the system's reason ("Permission denied").
    static PictureLoadResult cannotOpen(const QString &reason);

    Status status() const { return m_status; }
    // True when there is a picture, a cut-short one included.
    bool ok() const { return m_status == Status::Loaded || m_status == Status::CutShort; }
    // True for the failures that the user is told about.
    bool hasReport() const;
    // The report of a failure; an empty report for success and silent failures.
    FileReport report() const;

    bool operator==(const PictureLoadResult &other) const = default;

private:
    Status m_status;
    QString m_reason;
};
