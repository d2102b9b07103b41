#pragma once

#include "outbox/PartState.h"
#include "outbox/status/DeliveryReport.h"
#include "outbox/status/ReportAddress.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>

class Outbox;
class QTcpServer;
class QTcpSocket;
class QTimer;

// The receiver of Kannel's delivery reports: an HTTP server of its own that takes each
// report Kannel brings to the address the plug-in asked for, finds the parts by the id in it
// and records what it says (Outbox::reported): delivered, failed, or still accepted when the
// centre took or holds it. A request that is not a report of ours (another path or method, a
// malformed query) is refused and changes nothing. A report whose id the outbox does not hold
// yet is held, since it can come before the sender has recorded the id (Kannel reports the
// first recipient's parts while the plug-in still sends to the others): it is matched again
// again and again for a while (Limits), a bounded number of them, and dropped unmatched
// after that without having changed anything. Each connection carries one request, its head
// of bounded size within a deadline; a bounded number are open at once.
//
// It works on the thread that owns it, by that thread's event loop, with the outbox given
// (a connection of that thread); a window or a command owns one while it runs.
class ReportReceiver : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        qsizetype maxHead = 4096;  // bytes of a request's line and headers
        int deadlineMs = 5000;     // for a connection to bring its request
        int maxConnections = 32;   // open at once; more are answered 503 at once
        int holdMs = 120000;       // how long a report with an unknown id is held
        int retryMs = 250;         // how often held reports are matched again
        int maxHeld = 1024;        // held at once; more are answered 503
    };

    explicit ReportReceiver(Outbox &outbox, QObject *parent = nullptr);
    ReportReceiver(Outbox &outbox, const Limits &limits, QObject *parent = nullptr);
    ~ReportReceiver() override;

    // Starts listening; false with the reason in `error`.
    bool listen(const ReportAddress &address, QString *error);
    quint16 port() const;

    // The answer to one request head: its status and a line of text.
    struct Answer
    {
        int status = 200;
        QByteArray text;
    };
    Answer answer(const QByteArray &head);

signals:
    // A report was recorded for the parts with this id (their number; a part already past
    // what the report says is left as it is).
    void recorded(const QString &id, PartState state, int parts);
    // A request was refused, or a held report dropped unmatched, and why.
    void refused(const QByteArray &why);

private:
    // Records the report for the parts of its id; false when the outbox holds none.
    bool record(const DeliveryReport &report);
    void retryHeld();
    void accept();
    void read(QTcpSocket *socket);
    void reply(QTcpSocket *socket, const Answer &answer);

    Outbox &m_outbox;
    const Limits m_limits;
    QTcpServer *m_server;
    QString m_path;
    int m_open = 0;
    struct Held
    {
        DeliveryReport report;
        QDeadlineTimer until;
    };
    QList<Held> m_held;
    QTimer *m_retry;
};
