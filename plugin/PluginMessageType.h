#pragma once

#include <QtGlobal>

// The message types a gateway plug-in's SendSMSMessage takes: a text (42 shown at once as a
// flash message), an operator logo, a picture message (49 with its text shown at once).
// The main program sends 40, 45 and 50; the others are kept for callers that use them.
enum PluginMessageType : qint16 {
    PlainText = 40,
    FlashText = 42,
    OperatorLogo = 43,
    PictureMessage = 45,
    FlashPicture = 49,
    OperatorLogoMain = 50,
    PictureMessageMain = 51,
};
