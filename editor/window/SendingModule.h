#pragma once

#include "messaging/dialogs/SendDialogs.h"

#include <QString>

#include <memory>

class QWidget;
class WindowSending;

// The window's sending (WindowSending) lives in a module of its own,
// <prefix>/lib/libpicorra_sending.so, with the send dialogs, the send job, the Outbox window
// and the outbox runner: the program links only what its first frame needs, and the
// database, XML, crypto and network libraries come with the module when it is first used.
class SendingModule
{
public:
    // The module's function of C linkage that makes the sending of window, whose dialogs
    // run through seams.
    using Entry = WindowSending *(*)(QWidget *window, const SendDialogs::Seams &seams);
    static constexpr char kEntryName[] = "picorraSending";

    // Loads the module from lib/ below installation (refused when another user could have
    // planted it) and makes the sending of window; null, with the reason reported, when the
    // module cannot be used.
    static std::unique_ptr<WindowSending> load(const QString &installation, QWidget *window,
                                               const SendDialogs::Seams &seams);
    // The installation the program runs from: the folder above its own.
    static QString programInstallation();
};
