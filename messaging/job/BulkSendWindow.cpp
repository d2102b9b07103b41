/*
 * Shows how an OutboxSendJob is getting on and lets the user stop it. The job's news arrives
 * through the signals started, progressed and ended, and the window answers only through a shared
 * atomic flag, so it keeps no pointer to the job. Its own controls cannot close it until ended
 * arrives.
 */
#include "messaging/job/BulkSendWindow.h"

#include "messaging/job/OutboxSendJob.h"
#include "resources/ButtonSkin.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

DialogLayout windowLayout()
{
    using namespace ControlStyle;
    using Id = BulkSendWindow::ControlId;
    DialogLayout layout;
    layout.title = QStringLiteral("Sending to Many Recipients - Vantiro");
    layout.width = 262;
    layout.height = 150;
    layout.controls = {
        {Id::StatusLine, ControlKind::StaticText, QString(), 7, 7, 248, 8},
        {Id::Progress, ControlKind::Frame, QString(), 7, 19, 248, 10, NoBorder},
        {0, ControlKind::StaticText, QStringLiteral("Recipients the gateway did not take:"), 7, 35, 248, 8},
        {Id::Failures, ControlKind::List, QString(), 7, 45, 248, 80, VScroll},
        {Id::StopButton, ControlKind::PictureButton, QStringLiteral("S&top"), 141, 131, 55, 13},
        {Id::CloseButton, ControlKind::PictureButton, QStringLiteral("Close"), 200, 131, 55, 13, Disabled | DefaultButton},
    };
    return layout;
}

} // namespace

BulkSendWindow::BulkSendWindow(const OutboxSendJob &job, int recipients, QWidget *parent)
    : QDialog(parent)
    , m_stop(job.stopFlag())
{
    // Leaving out WindowCloseButtonHint takes the close button off the title bar, as the window
    // has to stay until the job is over.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    m_template.build(this, windowLayout());
    ButtonSkin::apply(m_template, {StopButton, CloseButton});
    m_bar = new QProgressBar(this);
    // The borderless Progress frame only marks the place for the bar.
    m_bar->setGeometry(m_template.widget(Progress)->geometry());
    // One step for each recipient, so onProgressed can pass its done count straight to the bar.
    m_bar->setRange(0, recipients);
    m_bar->setValue(0);
    m_template.control<QLabel>(StatusLine)->setText(QStringLiteral("Keeping the message for %1 recipients").arg(recipients));
    connect(&job, &OutboxSendJob::started, this, &BulkSendWindow::onStarted);
    connect(&job, &OutboxSendJob::progressed, this, &BulkSendWindow::onProgressed);
    connect(&job, &OutboxSendJob::ended, this, &BulkSendWindow::onEnded);
    connect(m_template.control<QPushButton>(StopButton), &QPushButton::clicked, this, &BulkSendWindow::stop);
    connect(m_template.control<QPushButton>(CloseButton), &QPushButton::clicked, this, &QDialog::accept);
}

void BulkSendWindow::onStarted(qint64 id, int total)
{
    m_template.control<QLabel>(StatusLine)->setText(QStringLiteral("Sending message %1 to %2 recipients").arg(id).arg(total));
}

void BulkSendWindow::onProgressed(int done, int total, int failed)
{
    m_bar->setValue(done);
    m_template.control<QLabel>(StatusLine)->setText(
        QStringLiteral("%1 of %2 recipients done, %3 failed").arg(done).arg(total).arg(failed));
}

void BulkSendWindow::onEnded(const QString &summary, const QStringList &failures)
{
    // From here on reject() closes the window too; Close, which is built disabled, is enabled
    // along with it.
    m_over = true;
    m_template.control<QLabel>(StatusLine)->setText(summary);
    m_template.control<QListWidget>(Failures)->addItems(failures);
    m_template.widget(StopButton)->setEnabled(false);
    m_template.widget(CloseButton)->setEnabled(true);
    m_template.widget(CloseButton)->setFocus();
}

// Only raises the flag. The job looks at it through the callback it gives to QueuedSend, so the
// job ends by itself and onEnded then replaces this status with the summary.
void BulkSendWindow::stop()
{
    *m_stop = true;
    m_template.widget(StopButton)->setEnabled(false);
    m_template.control<QLabel>(StatusLine)->setText(QStringLiteral("Stopping after the call under way"));
}

// Close goes through accept() instead, which needs no such test because its button is disabled
// until onEnded.
void BulkSendWindow::reject()
{
    if (m_over)
        QDialog::reject();
}
