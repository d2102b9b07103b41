#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The diagnostic trace shared by the send job, the plug-in and the wizard.
//
// Logging is on only while the log file exists: Logger never creates it. Each line is
// "dd/MM/yy,HH:mm>>" + message + " " + code + CR LF, in UTF-8, appended under the
// system-wide mutex "LogMutex" with the file opened and closed around it, so lines from
// any thread or process never interleave. A file larger than 1 MiB is emptied before the
// next line is written.
class Logger
{
public:
    // Which deliverable's log file.
    enum class Owner {
        Program, // main program and plug-in: <install dir>/Data/logger.vtr
        Wizard,  // the "Dunmere" installation path directly followed by "logger.dmr"
    };

    // The log file of owner, found through the registry now. Without an installation
    // entry there is no log file and every line is dropped.
    explicit Logger(Owner owner = Owner::Program);
    // A log file at an explicit path (empty: no log).
    explicit Logger(const QString &filePath);

    // The main program's and the plug-ins' log file in the installation at installDir;
    // empty (no log) when installDir is.
    static QString programFile(const QString &installDir);

    // Appends one line when the log file exists and is a regular file of this user (a link
    // in its place is not followed); otherwise drops it.
    // Always reports success: logging never fails its caller.
    bool WriteLine(const QString &message, int code);
    // True while the log file exists, so that a caller makes a costly line only then.
    bool isOn() const;

    QString filePath() const { return m_filePath; }

    // The bytes of one line as WriteLine writes it at time when.
    static QByteArray FormatLine(const QDateTime &when, const QString &message, int code);

    // Beyond this size the file is emptied before the next line.
    static constexpr qint64 kMaxSize = 1048576;

private:
    static QString pathFor(Owner owner);
    void appendToFile(const QByteArray &line) const;

    QString m_filePath;
};
