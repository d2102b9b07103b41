#pragma once

#include <QString>
#include <QStringView>

// Text from outside (a file name, a message typed by the user, a gateway's reply) put into
// a log line or a message on a terminal: control characters written as escapes, so that
// such a value can neither start another line nor drive the terminal.
namespace ControlCharacters {

// text with each C0 and C1 control character, DEL and the Unicode line and paragraph
// separators replaced by an escape: \r, \n and \t by name, the others as \xHH or \uHHHH.
// Every other character, the backslash among them, stays as it is.
QString escaped(QStringView text);

} // namespace ControlCharacters
