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
//
// A caller on another thread waits for the window thread only while that thread answers
// them (see setWorkersAnswered): a program whose window thread has stopped handling events
// never leaves a worker waiting for a box that cannot appear.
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

    // Whether the window thread answers boxes asked for from other threads (true at start).
    // Set false when the window thread stops handling events for good: from then on such a
    // Show returns 2 without a box, and one waiting for its turn or for the window thread
    // gives up within a few milliseconds. A box the window thread has already opened stays
    // until it is closed.
    static void setWorkersAnswered(bool answered);
    static bool workersAnswered();

private:
    bool waitForTurn();
    int respond(const MsgBoxRequest &request);
    int respondForWorker(const MsgBoxRequest &request);

    QPointer<QWidget> m_owner;
    MsgBoxLayout m_layout;
    QMutex m_showing;
    bool m_open = false; // a box of this instance is open; used on the window thread only
};
