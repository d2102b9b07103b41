#pragma once

class QUrl;

// Opens an address (help pages, web pages) with the desktop's viewer without waiting for it.
// Returns false when no viewer could be started.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl &url) = 0;
};
