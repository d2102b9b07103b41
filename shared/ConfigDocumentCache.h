#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// The document configuration bytes give, parsed once: bytes seen again are neither checked
// nor parsed a second time. The key is the bytes themselves, so a cycle always reads what
// the file holds now, however and however quickly it was changed; the checks on the file
// (who may have written it, a link in its place) stay the caller's, on every read. The last
// document of at most kMaxKeptSize bytes is kept. Safe to use from any thread.
class ConfigDocumentCache
{
public:
    // Larger documents are parsed every time and never kept.
    static constexpr qsizetype kMaxKeptSize = 256 * 1024;

    // A document of the caller's own for bytes (not empty), passed through XmlInputCheck and
    // parsed without namespace processing. A null document when the bytes are refused, with
    // the reason in *problem.
    static QDomDocument parse(const QByteArray &bytes, QString *problem);
};
