#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the desktop's request to end the program (SIGTERM, SIGINT or SIGHUP, as a session
// ends or a starting program gives up) into the signal requested() on the window thread,
// so the program can close its window as Cancel would and end normally. One per process.
class TerminationRequest : public QObject
{
    Q_OBJECT
public:
    explicit TerminationRequest(QObject *parent = nullptr);
    ~TerminationRequest() override;

    // False when the handlers could not be installed (the signals then end the process).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void requested();

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
