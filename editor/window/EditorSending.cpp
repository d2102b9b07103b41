/*
 * Carries the window's sending: send requests go straight to the send dialogs, while the Outbox
 * window and the runner are made on first use, both on the default outbox path.
 */
#include "editor/window/EditorSending.h"

#include "outbox/Outbox.h"
#include "outbox/send/OutboxRunner.h"
#include "outbox/window/OutboxWindow.h"
#include "shared/InstallPath.h"

#include <QThread>

EditorSending::EditorSending(QWidget *window, const SendDialogs::Seams &seams)
    : m_window(window)
    , m_dialogs(window, seams)
{
}

// Defaulted here, where OutboxWindow and OutboxRunner are complete types and can be deleted.
EditorSending::~EditorSending() = default;

void EditorSending::sendImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network)
{
    m_dialogs.sendImage(bitString, kind, network);
}

void EditorSending::sendText()
{
    m_dialogs.sendText();
}

bool EditorSending::waitForJobs()
{
    return m_dialogs.waitForJobs();
}

void EditorSending::showOutbox()
{
    if (!m_outbox)
        m_outbox = std::make_unique<OutboxWindow>(Outbox::defaultPath(), m_window);
    // Repeated calls reuse the window, so it is also raised and activated in case it lies behind
    // others.
    m_outbox->show();
    m_outbox->raise();
    m_outbox->activateWindow();
}

void EditorSending::startOutboxRunner()
{
    // One runner per object: later calls do nothing.
    if (m_runner)
        return;
    m_runner = std::make_unique<OutboxRunner>(Outbox::defaultPath(), GetInstallPathOrDefault());
    m_runner->start(QThread::LowPriority);
}
