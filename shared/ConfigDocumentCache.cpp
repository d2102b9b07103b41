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

} // namespace

ConfigDocumentCache::Parsed ConfigDocumentCache::parse(const QByteArray &bytes, QString *problem)
{
    Kept &last = kept();
    {
        const std::lock_guard<std::mutex> guard(last.lock);
        if (!last.document.isNull() && last.bytes == bytes)
            return {last.document, true};
    }
    if (*problem = XmlInputCheck::problem(bytes); !problem->isEmpty())
        return {};
    QDomDocument document;
    // Without namespace processing the namespace declarations stay plain attributes where
    // the file has them, and elements carry no namespace that writing would declare again.
    if (!document.setContent(bytes, false, problem))
        return {};
    if (bytes.size() > kMaxKeptSize)
        return {document, false};
    const std::lock_guard<std::mutex> guard(last.lock);
    last.bytes = bytes;
    last.document = document;
    return {document, true};
}

QDomDocument ConfigDocumentCache::copyOf(const QDomDocument &document)
{
    return document.cloneNode(true).toDocument();
}
