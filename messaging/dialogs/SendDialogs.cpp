/*
 * Creates the sending dialogs on demand and runs them through the given runner, handing both the
 * same job starter and process launcher. Each null seam is replaced on its own by an owned object,
 * and the raw pointers then serve both cases alike.
 */
#include "messaging/dialogs/SendDialogs.h"

#include "messaging/dialogs/SendImageDlg.h"
#include "messaging/dialogs/SendTextDlg.h"
#include "messaging/job/SendJobLauncher.h"
#include "platform/process/WaitingProcessLauncher.h"
#include "widgets/DialogRunner.h"

SendDialogs::SendDialogs(QWidget *window, const Seams &seams)
    : m_window(window)
    , m_runner(seams.dialogs)
    , m_jobs(seams.jobs)
    , m_processes(seams.processes)
{
    if (!m_jobs) {
        m_ownJobs = std::make_unique<SendJobLauncher>(m_window);
        m_jobs = m_ownJobs.get();
    }
    if (!m_processes) {
        m_ownProcesses = std::make_unique<WaitingProcessLauncher>();
        m_processes = m_ownProcesses.get();
    }
}

SendDialogs::~SendDialogs()
{
    // Runs before any member is destroyed, while the dialogs that jobs report to still exist.
    waitForJobs();
}

void SendDialogs::sendImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network)
{
    if (!m_imageDialog)
        m_imageDialog = std::make_unique<CSendImageDlg>(CSendMsgDlgBase::Seams{m_jobs, m_processes, m_runner}, m_window);
    // Set on every call because the dialog is reused and would otherwise show the previous image.
    m_imageDialog->setImage(bitString, kind, network);
    m_runner->run(*m_imageDialog);
}

void SendDialogs::sendText()
{
    if (!m_textDialog)
        m_textDialog = std::make_unique<CSendTextDlg>(CSendMsgDlgBase::Seams{m_jobs, m_processes, m_runner}, m_window);
    m_runner->run(*m_textDialog);
}

bool SendDialogs::waitForJobs()
{
    return !m_ownJobs || m_ownJobs->waitForAll();
}
