#include "tools/gsmxml/GsmXmlDocument.h"

#include "platform/files/AtomicFile.h"
#include "tools/gsmxml/CountryNames.h"
#include "tools/gsmxml/ProviderCatalog.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

namespace {

const QString kPakistan = QStringLiteral("PK");

// Operator codes that the send job knows by name instead of by network id.
const QHash<QString, QString> &fixedPakistanCodes()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("Mobilink"), QStringLiteral("Mobilink")},
        {QStringLiteral("Ufone"), QStringLiteral("U-Fone")},
    };
    return codes;
}

// The operator entries of one country: one per distinct provider and network id.
QList<GsmXmlDocument::Operator> operatorsOf(const ProviderCatalog::Country &country)
{
    QList<ProviderCatalog::Network> distinct;
    QSet<QString> seen;
    QHash<QString, int> nameCount;
    for (const ProviderCatalog::Network &network : country.networks) {
        const QString key = network.provider + u'\n' + network.mcc + u' ' + network.mnc;
        if (network.provider.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        distinct.append(network);
        ++nameCount[network.provider];
    }
    const bool pakistan = country.code == kPakistan;
    QList<GsmXmlDocument::Operator> operators;
    for (const ProviderCatalog::Network &network : distinct) {
        const QString id = network.mcc + u' ' + network.mnc;
        const QString name = nameCount.value(network.provider) > 1
                                 ? QStringLiteral("%1 (%2)").arg(network.provider, id)
                                 : network.provider;
        const QString code = pakistan ? fixedPakistanCodes().value(network.provider, id) : id;
        operators.append({name, code});
    }
    return operators;
}

} // namespace

GsmXmlDocument::GsmXmlDocument(const ProviderCatalog &catalog, const CountryNames &names)
{
    for (const ProviderCatalog::Country &source : catalog.countries()) {
        Country country{names.name(source.code), source.code, operatorsOf(source)};
        if (country.operators.isEmpty())
            continue;
        if (country.name.isEmpty()) // a code the ISO list lacks (Kosovo's XK): the provider data's own name
            country.name = source.name.isEmpty() ? source.code : source.name;
        if (source.code == kPakistan)
            country.code = QStringLiteral("Pakistan");
        m_countries.append(country);
    }
    checkFixedCodes();
}

void GsmXmlDocument::checkFixedCodes()
{
    QSet<QString> found;
    for (const Country &country : m_countries) {
        if (country.code != u"Pakistan")
            continue;
        for (const Operator &op : country.operators)
            found.insert(op.code);
    }
    for (const QString &code : fixedPakistanCodes()) {
        if (!found.contains(code))
            m_warnings.append(QStringLiteral("Pakistan has no operator coded %1").arg(code));
    }
}

bool GsmXmlDocument::write(const QString &path, QString *error) const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral(" Countries and mobile operators for operator logos. Generated from "
                                    "mobile-broadband-provider-info and iso-codes; do not edit. "));
    xml.writeStartElement(QStringLiteral("GSM"));
    xml.writeStartElement(QStringLiteral("CountryList"));
    xml.writeAttribute(QStringLiteral("number"), QString::number(m_countries.size()));
    for (const Country &country : m_countries) {
        xml.writeStartElement(QStringLiteral("Country"));
        xml.writeAttribute(QStringLiteral("cname"), country.name);
        xml.writeAttribute(QStringLiteral("code"), country.code);
        xml.writeAttribute(QStringLiteral("opcount"), QString::number(country.operators.size()));
        for (const Operator &op : country.operators) {
            xml.writeEmptyElement(QStringLiteral("Operator"));
            xml.writeAttribute(QStringLiteral("oname"), op.name);
            xml.writeAttribute(QStringLiteral("code"), op.code);
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    *error = AtomicFile::write(path, bytes);
    if (!error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(path, *error);
    return error->isEmpty();
}
