#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/formats/FormatResult.h"

#include <QString>

#include <memory>
#include <optional>

class CSendImageDlg;
class CSendTextDlg;
class DialogRunner;
class ProcessLauncher;
class QWidget;
class SendJobLauncher;
class SendJobStarter;
class WaitingProcessLauncher;

// A window's sending: one send dialog of each kind, made at first use and kept for the
// window's life (so what they keep between openings survives), the starter of the send
// jobs they start and the launcher of the gateway wizard. Without seams the production
// job launcher and process launcher are used, and before the dialogs go the wait for the
// running jobs is made, so no job reports through a dialog that no longer exists.
class SendDialogs
{
public:
    // Where the dialogs run (required), start their jobs and run the wizard; null job and
    // process seams mean the production ones. Seams are not owned and must outlive this.
    struct Seams
    {
        DialogRunner *dialogs;
        SendJobStarter *jobs = nullptr;
        ProcessLauncher *processes = nullptr;
    };

    SendDialogs(QWidget *window, const Seams &seams);
    ~SendDialogs();
    SendDialogs(const SendDialogs &) = delete;
    SendDialogs &operator=(const SendDialogs &) = delete;

    // Opens the send dialog with this image (a bit string) and kind, modally; a logo's
    // network code, when it has one, is chosen first in the recipient dialog.
    void sendImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network = std::nullopt);
    // Opens the text SMS dialog modally.
    void sendText();

    // For the window's exit: waits, within the production launcher's bound, for the send
    // jobs still running; their reports are shown and answered meanwhile. True when none
    // is left running (always with an outside job seam, which keeps no jobs).
    bool waitForJobs();

    // The dialogs once made, else nullptr.
    CSendImageDlg *imageDialog() const { return m_imageDialog.get(); }
    CSendTextDlg *textDialog() const { return m_textDialog.get(); }

private:
    QWidget *m_window;
    DialogRunner *m_runner;
    SendJobStarter *m_jobs;
    ProcessLauncher *m_processes;
    std::unique_ptr<SendJobLauncher> m_ownJobs;
    std::unique_ptr<WaitingProcessLauncher> m_ownProcesses;
    // Declared after the launcher: the dialogs go first, once the jobs are waited for.
    std::unique_ptr<CSendImageDlg> m_imageDialog;
    std::unique_ptr<CSendTextDlg> m_textDialog;
};
