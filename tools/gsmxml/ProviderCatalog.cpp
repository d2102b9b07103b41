/*
 * Streams the provider XML once and groups its GSM network ids under their countries. A stack of
 * open element names tells which parent a name or network id belongs to. Networks gather in a
 * pending provider and move to the latest country only when that provider closes, because its name
 * may not be settled earlier. Malformed ids become warnings and reading goes on, while broken XML
 * fails the whole read.
 */
#include "tools/gsmxml/ProviderCatalog.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

// One provider while it is read: its names and the network ids seen so far.
struct PendingProvider {
    QString name;         // the first name without xml:lang
    QString fallbackName; // the first name of any language
    QList<ProviderCatalog::Network> networks;

    // With <name xml:lang="en">A</name> before <name>B</name>, fallbackName is "A" and name is
    // "B", so "B" is chosen; with the first alone, "A" is.
    QString chosenName() const { return name.isEmpty() ? fallbackName : name; }
};

bool isNetworkId(const QString &mcc, const QString &mnc)
{
    static const QRegularExpression mccPattern(QStringLiteral("^[0-9]{3}$"));
    static const QRegularExpression mncPattern(QStringLiteral("^[0-9]{2,3}$"));
    return mccPattern.match(mcc).hasMatch() && mncPattern.match(mnc).hasMatch();
}

} // namespace

bool ProviderCatalog::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QXmlStreamReader reader(&file);
    QStringList open; // names of the open elements, outermost first
    PendingProvider provider;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Each end element seen here has its start on the stack: name elements are never
            // pushed, since readElementText() has already consumed their end.
            const QString closed = open.takeLast();
            if (closed == u"provider" && !m_countries.isEmpty()) {
                for (Network &network : provider.networks)
                    network.provider = provider.chosenName().simplified();
                m_countries.last().networks += provider.networks;
                // Start the next provider empty, or it would inherit this one's names and
                // networks.
                provider = {};
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString element = reader.name().toString();
        // Taken before the element itself is pushed, so this is the enclosing element.
        const QString parent = open.isEmpty() ? QString() : open.last();
        if (element == u"name") {
            const bool hasLanguage = reader.attributes().hasAttribute(QStringLiteral("xml:lang"));
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            if (parent == u"country" && !m_countries.isEmpty() && m_countries.last().name.isEmpty())
                m_countries.last().name = text;
            if (parent == u"provider") {
                if (!hasLanguage && provider.name.isEmpty())
                    provider.name = text;
                if (provider.fallbackName.isEmpty())
                    provider.fallbackName = text;
            }
            continue;
        }
        open.append(element);
        if (element == u"country")
            m_countries.append({reader.attributes().value(QStringLiteral("code")).toString().toUpper(), {}, {}});
        // Only ids directly under gsm count; a network-id under any other parent is passed over
        // without a warning.
        if (element == u"network-id" && parent == u"gsm") {
            const QString mcc = reader.attributes().value(QStringLiteral("mcc")).toString();
            const QString mnc = reader.attributes().value(QStringLiteral("mnc")).toString();
            if (isNetworkId(mcc, mnc))
                provider.networks.append({{}, mcc, mnc});
            else
                m_warnings.append(QStringLiteral("line %1: network id \"%2\" \"%3\" left out")
                                      .arg(reader.lineNumber())
                                      .arg(mcc, mnc));
        }
    }
    // A syntax error or early end of input also ends the loop, so it shows only here; countries
    // read before it stay in the list.
    if (reader.hasError()) {
        m_error = QStringLiteral("%1:%2: %3").arg(path).arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    return true;
}
