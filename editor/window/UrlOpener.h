#pragma once

class QUrl;

// Opens a document (the help pages) with the desktop's viewer. Returns false when no viewer
// could be started.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl &url) = 0;
};
