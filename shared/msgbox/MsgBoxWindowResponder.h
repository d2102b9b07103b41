#pragma once

#include "shared/msgbox/MsgBoxResponder.h"

// The production responder: shows a CMsgBoxWindow modally over its owner and returns the
// button the user chose (2 when the box was closed any other way).
class MsgBoxWindowResponder : public MsgBoxResponder
{
public:
    int respond(const MsgBoxRequest &request, QWidget *owner) override;
};
