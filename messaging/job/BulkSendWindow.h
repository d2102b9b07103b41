#pragma once

#include "widgets/DialogTemplate.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class OutboxSendJob;
class QProgressBar;

// The window of a send to the recipients of a file: a progress bar that follows the job's
// calls, a line of how far it has come, Stop (the recipients not yet called wait in the
// outbox) and, once the job is over, what went and the recipients the gateway did not take
// with the reasons. It does not block the editor; Close is offered at the end.
class BulkSendWindow : public QDialog
{
    Q_OBJECT
public:
    enum ControlId : int {
        StatusLine = 1401,
        Failures = 1402,
        StopButton = 1403,
        CloseButton = 1404,
        Progress = 1405,
    };

    // Follows job, which may end and go before the window does; the window deletes itself
    // once closed.
    BulkSendWindow(const OutboxSendJob &job, int recipients, QWidget *parent);

    QWidget *control(int id) const { return m_template.widget(id); }
    QProgressBar *progressBar() const { return m_bar; }
    bool isOver() const { return m_over; }

    // Escape closes the window only once the job is over.
    void reject() override;

private:
    void onStarted(qint64 id, int total);
    void onProgressed(int done, int total, int failed);
    void onEnded(const QString &summary, const QStringList &failures);
    void stop();

    CDialogTemplate m_template;
    QProgressBar *m_bar = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    bool m_over = false;
};
