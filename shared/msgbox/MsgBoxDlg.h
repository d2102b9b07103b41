#pragma once

#include "shared/msgbox/MsgBoxCodes.h"
#include "shared/msgbox/MsgBoxRequest.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QWidget>

// The system's modal message box, held as a member by every window that reports through it
// and shown any number of times. Show may be called from any thread: the box always
// appears on the window thread while the caller waits, and one instance is never shown
// twice at once (a second caller waits until the first box is closed). The answer comes
// from MsgBoxResponder::current(), which is the real box outside tests.
class CMsgBoxDlg
{
public:
    // owner: the window the box belongs to (may be null); it is only used on the window
    // thread.
    explicit CMsgBoxDlg(QWidget *owner = nullptr, MsgBoxLayout layout = MsgBoxLayout::Program);

    CMsgBoxDlg(const CMsgBoxDlg &) = delete;
    CMsgBoxDlg &operator=(const CMsgBoxDlg &) = delete;

    // Shows the box and returns 1 when the first button (OK, Yes, Retry) was pressed and 2
    // otherwise (Cancel, No, Esc, closing). Without an application object no box can be
    // shown and the answer is 2; so is it when the window thread asks while this very box
    // is open (from inside the box's own event loop, where waiting could never end).
    int Show(const QString &title, const QString &heading, const QString &message, int buttons,
             int picture);

private:
    bool waitForTurn();
    int respondOnWindowThread(const MsgBoxRequest &request);

    QPointer<QWidget> m_owner;
    MsgBoxLayout m_layout;
    QMutex m_showing;
    bool m_open = false; // a box of this instance is open; used on the window thread only
};
