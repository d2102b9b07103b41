#pragma once

#include "shared/msgbox/MsgBoxCodes.h"

#include <QString>

// Everything one Show asks the user: the texts, the codes and the template copy.
struct MsgBoxRequest {
    QString title;
    QString heading;
    QString message;
    int buttons = MsgBoxButtons::Ok;
    int picture = MsgBoxPicture::Confirmation;
    MsgBoxLayout layout = MsgBoxLayout::Program;
};
