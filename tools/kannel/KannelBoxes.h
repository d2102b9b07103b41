#pragma once

#include "tools/kannel/KannelSetup.h"

#include <QList>
#include <QString>

#include <memory>

class QProcess;

// A private Kannel run from Debian's package: writes the configuration into the setup's
// folder, starts bearerbox and then smsbox, waits until each answers on its port, and stops
// them by process id. The boxes run for as long as this object lives.
class KannelBoxes
{
public:
    explicit KannelBoxes(KannelSetup setup);
    ~KannelBoxes();
    KannelBoxes(const KannelBoxes &) = delete;
    KannelBoxes &operator=(const KannelBoxes &) = delete;

    // Starts both boxes, on free ports where the setup leaves a port 0 (setup() then tells
    // which); false with the reason (and the end of the box's log) in `error` when Kannel is
    // not installed, a box ends early or does not answer in time.
    bool start(QString *error);
    void stopSmsbox();
    void stopBearerbox();
    void stop();
    bool bearerboxRunning() const;
    bool smsboxRunning() const;
    // The running smsbox's process id, 0 when none runs; for a test that ends it from
    // another thread, as a crash would.
    qint64 smsboxPid() const;

    // The last lines of both boxes' logs, for a report of what went wrong.
    QString logTails() const;

    // "http://127.0.0.1:<sendsms port>/cgi-bin/sendsms"
    QString sendsmsUrl() const;
    const KannelSetup &setup() const { return m_setup; }

    // The box's program from the package, or an empty string when it is not installed.
    static QString program(const QString &name);

private:
    // Ports on 127.0.0.1 nothing listens on now, all different.
    static QList<quint16> freePorts(int count);
    bool startOnce(QString *error);
    // Starts the box and waits until its port answers the probe as this Kannel (and not
    // another program that holds the same port) would.
    bool startBox(std::unique_ptr<QProcess> &process, const QString &name, quint16 port, const QByteArray &probe,
                  QString *error);
    bool waitForSmsboxConnection(const QByteArray &statusTarget, QString *error);
    QString logTail(const QString &name) const;
    static void stopProcess(std::unique_ptr<QProcess> &process);

    KannelSetup m_setup;
    QString m_configPath;
    std::unique_ptr<QProcess> m_bearerbox;
    std::unique_ptr<QProcess> m_smsbox;
};
