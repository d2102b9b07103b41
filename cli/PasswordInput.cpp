/*
 * Reads one password line from standard input, with a prompt and hidden typing on a terminal and
 * without either from a pipe or file. A scoped guard changes the terminal's settings around the
 * read and puts the saved ones back.
 */
#include "cli/PasswordInput.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Turns the terminal's echo off for as long as it lives.
class EchoOff
{
public:
    EchoOff()
        : m_active(tcgetattr(STDIN_FILENO, &m_saved) == 0)
    {
        if (!m_active)
            return;
        termios quiet = m_saved;
        // Only the echo bit is cleared, so line editing and Ctrl-C work as before.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    termios m_saved{};
    bool m_active;
};

} // namespace

QString PasswordInput::read(const QString &prompt)
{
    std::string line;
    if (isatty(STDIN_FILENO)) {
        std::fputs(prompt.toUtf8().constData(), stderr);
        std::fflush(stderr);
        const EchoOff echoOff;
        std::getline(std::cin, line);
        // The user's Enter was not echoed, so the cursor still stands on the prompt's line.
        std::fputs("\n", stderr);
    } else {
        std::getline(std::cin, line);
    }
    // getline removes only the \n, so a line ending in \r\n would leave a \r in the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const QString password = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return password;
}
