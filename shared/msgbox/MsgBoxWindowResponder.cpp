/*
 * Runs the message box as a local modal dialog and returns its result.
 */
#include "shared/msgbox/MsgBoxWindowResponder.h"

#include "shared/msgbox/MsgBoxWindow.h"

int MsgBoxWindowResponder::respond(const MsgBoxRequest &request, QWidget *owner)
{
    CMsgBoxWindow window(request, owner);
    return window.exec();
}
