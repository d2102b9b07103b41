#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

// The document configuration bytes give, parsed once: bytes seen again are neither checked
// nor parsed a second time. The key is the bytes themselves, so a cycle always reads what
// the file holds now, however and however quickly it was changed; the checks on the file
// (who may have written it, a link in its place) stay the caller's, on every read. The last
// document of at most kMaxKeptSize bytes is kept, and handed out as it is: any number of
// threads may read it at once, none may change it, so a caller that changes its document
// first takes a copy of its own. Safe to use from any thread.
class ConfigDocumentCache
{
public:
    // Larger documents are parsed every time and never kept.
    static constexpr qsizetype kMaxKeptSize = 256 * 1024;

    struct Parsed {
        QDomDocument document;
        bool kept = false; // the kept document itself: read it, or change a copyOf it
    };

    // The document of bytes (not empty), passed through XmlInputCheck and parsed without
    // namespace processing. A null document when the bytes are refused, with the reason in
    // *problem.
    static Parsed parse(const QByteArray &bytes, QString *problem);

    // A deep copy, for changing a kept document: DOM nodes are shared between copies of a
    // handle.
    static QDomDocument copyOf(const QDomDocument &document);
};
