#pragma once

#include "bitmap/ImageKind.h"
#include "bitmap/formats/FormatResult.h"

#include <QString>

#include <optional>

// What the main window sends and keeps through: the send dialogs and the send jobs they
// start, the Outbox window and the outbox runner. The program holds none of it: it comes
// from the sending module (SendingModule), loaded at the first use or when the runner
// starts, so that the first frame loads none of its libraries.
class WindowSending
{
public:
    virtual ~WindowSending() = default;

    // Opens the send dialog with this image (a bit string) and kind, modally; a logo's
    // network code, when it has one, is chosen first in the recipient dialog.
    virtual void sendImage(const QString &bitString, ImageKind kind, std::optional<NetworkCode> network) = 0;
    // Opens the text SMS dialog modally.
    virtual void sendText() = 0;
    // For the window's exit: waits for the send jobs still running (SendDialogs::waitForJobs).
    // True when none is left running.
    virtual bool waitForJobs() = 0;
    // Shows the Outbox window, made (and the outbox opened) when first asked for.
    virtual void showOutbox() = 0;
    // Starts the runner that sends messages kept for later, on a thread of its own at low
    // priority; once.
    virtual void startOutboxRunner() = 0;
};
