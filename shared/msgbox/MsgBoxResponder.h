#pragma once

#include "shared/msgbox/MsgBoxRequest.h"

class QWidget;

// Who answers a message box. The production responder shows the real box modally and
// returns the user's answer; tests install one that records each request and answers it
// without a window. CMsgBoxDlg calls respond on the window thread, one request at a time
// for any one box.
class MsgBoxResponder
{
public:
    virtual ~MsgBoxResponder() = default;

    // Answers request (1 for the first button, anything else counts as the second); owner,
    // which may be null, is the window the box belongs to.
    virtual int respond(const MsgBoxRequest &request, QWidget *owner) = 0;

    // The installed responder, or the production one when none is installed.
    static MsgBoxResponder &current();
    // Installs responder for the whole process; nullptr restores the production one. The
    // caller keeps ownership and uninstalls it before destroying it.
    static void install(MsgBoxResponder *responder);
};
