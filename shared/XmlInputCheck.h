#pragma once

#include <QByteArray>
#include <QString>

// The checks every DOM reader of the system runs over bytes from a file before parsing
// them: well-formedness, and a bound on nesting, because the DOM parser's time grows with
// the square of the depth (a hostile file would hang the program, not just fail).
namespace XmlInputCheck {

// Deeper documents are refused: nothing the system reads comes near this.
inline constexpr int kMaxDepth = 256;

// Why bytes are not a document the DOM readers accept; empty when they are.
QString problem(const QByteArray &bytes);

} // namespace XmlInputCheck
