#pragma once

#include <QByteArray>
#include <QString>

// The checks every DOM reader of the system runs over bytes from a file before parsing
// them: well-formedness, and bounds on nesting and on the attributes of an element,
// because the parsers' time grows with the square of both (a hostile file would hang the
// program, not just fail).
namespace XmlInputCheck {

// Deeper documents are refused: nothing the system reads comes near this.
inline constexpr int kMaxDepth = 256;

// Elements with more attributes are refused before any parser sees them; the files the
// system reads carry at most a handful on any element. A document type declaration may
// give elements attributes too, so its literals, equals signs and character references
// together are held to the same bound.
inline constexpr int kMaxAttributes = 64;

// Why bytes are not a document the DOM readers accept; empty when they are.
QString problem(const QByteArray &bytes);

} // namespace XmlInputCheck
