#pragma once

#include "editor/window/WindowSending.h"
#include "messaging/dialogs/SendDialogs.h"

#include <memory>

class OutboxWindow;
class QThread;
class QWidget;

// The window's sending as the sending module makes it: the send dialogs of the window, the
// Outbox window over the user's outbox and the outbox runner of this installation.
class EditorSending : public WindowSending
{
public:
    EditorSending(QWidget *window, const SendDialogs::Seams &seams);
    ~EditorSending() override;

    void sendImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network) override;
    void sendText() override;
    bool waitForJobs() override;
    void showOutbox() override;
    void startOutboxRunner() override;

    SendDialogs &dialogs() { return m_dialogs; }
    // The Outbox window once shown; null before.
    OutboxWindow *outboxWindow() const { return m_outbox.get(); }
    // The runner once started; null before.
    QThread *outboxRunner() const { return m_runner.get(); }

private:
    QWidget *m_window;
    SendDialogs m_dialogs;
    std::unique_ptr<OutboxWindow> m_outbox;
    // Last: it stops (after the call under way) before anything else goes.
    std::unique_ptr<QThread> m_runner;
};
