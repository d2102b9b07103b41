#include "shared/ConfigDocumentCache.h"

#include "shared/XmlInputCheck.h"

#include <mutex>

namespace {

struct Kept {
    std::mutex lock;
    QByteArray bytes;
    QDomDocument document;
};

Kept &kept()
{
    static Kept instance;
    return instance;
}

// A deep copy: DOM nodes are shared between copies of a handle, and a cycle may change
// the document it was given.
QDomDocument copyOf(const QDomDocument &document)
{
    return document.cloneNode(true).toDocument();
}

} // namespace

QDomDocument ConfigDocumentCache::parse(const QByteArray &bytes, QString *problem)
{
    Kept &last = kept();
    {
        const std::lock_guard<std::mutex> guard(last.lock);
        if (!last.document.isNull() && last.bytes == bytes)
            return copyOf(last.document);
    }
    if (*problem = XmlInputCheck::problem(bytes); !problem->isEmpty())
        return QDomDocument();
    QDomDocument document;
    // Without namespace processing the namespace declarations stay plain attributes where
    // the file has them, and elements carry no namespace that writing would declare again.
    if (!document.setContent(bytes, false, problem))
        return QDomDocument();
    if (bytes.size() <= kMaxKeptSize) {
        const std::lock_guard<std::mutex> guard(last.lock);
        last.bytes = bytes;
        last.document = copyOf(document);
    }
    return document;
}
