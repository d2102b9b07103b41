#pragma once

#include "widgets/UrlOpener.h"

// Hands the address to the desktop (QDesktopServices).
class DesktopUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
