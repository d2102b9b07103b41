#pragma once

#include <QByteArray>
#include <QString>

// What the image libraries say while a file is read. libpng and libtiff write their errors
// and warnings straight to standard error, and Qt's image plug-ins hand theirs to the
// message handler; either way a second line would stand beside the program's own reason.
// While a LibraryMessages lives on a thread, whatever that thread writes to standard error
// or to the message handler is kept in it instead; other threads print as before.
class LibraryMessages
{
public:
    // Routes standard error and Qt's messages through the captures; once, at start-up,
    // before any other thread runs and after the program's own message handler is set.
    static void install();

    LibraryMessages();
    ~LibraryMessages();
    // Ends the capture before the object goes (the text stays); the program's own lines
    // on standard error must not be written while a capture lives.
    void stop();
    LibraryMessages(const LibraryMessages &) = delete;
    LibraryMessages &operator=(const LibraryMessages &) = delete;

    // The distinct lines kept so far, in order, joined by "; " with control characters
    // escaped; empty when nothing was said.
    QString text() const;
    // reason, followed by the text in parentheses when there is one.
    QString appendedTo(const QString &reason) const;

    // Keeps bytes written on this thread while a capture lives; false when none does.
    static bool keep(const char *bytes, qsizetype size);

private:
    QByteArray m_bytes;
    LibraryMessages *m_outer = nullptr;
    bool m_active = true;
};
