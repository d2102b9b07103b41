#pragma once

#include <QByteArray>
#include <QDomDocument>

// The bytes of a configuration document as they are stored. Every node is written as it was
// read, except for the indentation of element content (two spaces a level) and the order of
// attributes (namespace declarations first, then by name), so that a document read and
// written again comes out byte for byte the same. The text is in the encoding the XML
// declaration names (UTF-8 without one, Unicode encodings with a byte order mark); where
// that encoding cannot be written or cannot carry every character, it is UTF-8 with a
// declaration that says so, so that nothing is lost or garbled.
QByteArray configDocumentBytes(const QDomDocument &document);
