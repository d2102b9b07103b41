#include "messaging/oplist/GSMOpList.h"

#include "shared/InstallPath.h"
#include "shared/XmlInputCheck.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcOpList, "vantiro.oplist", QtInfoMsg)

const QString kCountryList = QStringLiteral("CountryList");
const QString kNumber = QStringLiteral("number");
const QString kCountryName = QStringLiteral("cname");
const QString kCode = QStringLiteral("code");
const QString kOperatorCount = QStringLiteral("opcount");
const QString kOperatorName = QStringLiteral("oname");

void trace(const QString &text)
{
    qCDebug(lcOpList).noquote() << text;
}

// The value of the attribute called exactly name; empty when the node is no element or has
// no such attribute.
QString attribute(const QDomNode &node, const QString &name)
{
    return node.toElement().attribute(name);
}

// A declared number: leading white space, an optional sign, then decimal digits up to the
// first other character; no digits is 0. Values beyond the range saturate.
qint64 leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 10 - 1;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), kLimit);
    return negative ? -value : value;
}

qint64 childCount(const QDomNode &parent)
{
    qint64 count = 0;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling())
        ++count;
    return count;
}

// The first element named exactly "CountryList" among the descendants of root, depth-first
// in document order; null when there is none. Walks without recursion.
QDomElement findCountryList(const QDomElement &root)
{
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        if (node.isElement() && node.nodeName() == kCountryList)
            return node.toElement();
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (node.nextSibling().isNull()) {
            node = node.parentNode();
            if (node == root)
                return {};
        }
        node = node.nextSibling();
    }
    return {};
}

// The lists parsed from the last few distinct files in which every entry was accepted, by
// their bytes. Every load still reads the file; only a file whose bytes equal one of them
// skips the parser.
class ParsedLists
{
public:
    static ParsedLists &instance()
    {
        static ParsedLists lists;
        return lists;
    }

    std::optional<QList<GSMCountry>> find(const QByteArray &bytes) const
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_lists.constFind(bytes);
        if (found == m_lists.cend())
            return std::nullopt;
        return *found;
    }

    void insert(const QByteArray &bytes, const QList<GSMCountry> &countries)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_lists.size() >= kMaxLists)
            m_lists.clear();
        m_lists.insert(bytes, countries);
    }

private:
    static constexpr qsizetype kMaxLists = 4;
    mutable QMutex m_mutex;
    QHash<QByteArray, QList<GSMCountry>> m_lists;
};

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > GSMOpList::kMaxFileSize)
        return {};
    return file.read(GSMOpList::kMaxFileSize);
}

} // namespace

GSMOpList::GSMOpList()
    : GSMOpList(InstallFile(GetInstallPath(), QStringLiteral("gsm.xml")))
{
}

GSMOpList::GSMOpList(const QString &path)
    : m_path(path)
{
}

bool GSMOpList::Load()
{
    m_countries.clear();
    m_loaded = read();
    if (!m_loaded)
        m_countries.clear();
    return m_loaded;
}

bool GSMOpList::read()
{
    const QByteArray bytes = readBytes(m_path);
    if (const auto parsed = ParsedLists::instance().find(bytes)) {
        m_countries = *parsed;
        return true;
    }
    QDomDocument document;
    if (bytes.isEmpty() || !XmlInputCheck::problem(bytes).isEmpty() || !document.setContent(bytes, true)) {
        trace(QStringLiteral("XML file Could'nt be loaded"));
        return false;
    }
    const QDomElement countryList = findCountryList(document.documentElement());
    if (countryList.isNull()) {
        trace(QStringLiteral("Not adding to list - CountryList Not Found"));
        return false;
    }
    m_allAccepted = true;
    if (!readCountryList(countryList))
        return false;
    if (m_allAccepted) // a file with rejected entries is parsed (and traced) each time
        ParsedLists::instance().insert(bytes, m_countries);
    return true;
}

void GSMOpList::reject(const QString &why)
{
    m_allAccepted = false;
    trace(why);
}

bool GSMOpList::readCountryList(const QDomElement &countryList)
{
    const QString number = countryList.attribute(kNumber);
    if (number.isEmpty()) {
        trace(QStringLiteral("Not adding to list - TotalCountries is NULL"));
        return false;
    }
    if (childCount(countryList) != leadingNumber(number)) {
        trace(QStringLiteral("Not adding to list - Number of Countries Do Not Match"));
        return false;
    }
    for (QDomNode entry = countryList.firstChild(); !entry.isNull(); entry = entry.nextSibling())
        readCountry(entry);
    return true;
}

void GSMOpList::readCountry(const QDomNode &entry)
{
    GSMCountry country{attribute(entry, kCountryName), attribute(entry, kCode), {}};
    const QString declared = attribute(entry, kOperatorCount);
    if (country.name.isEmpty() || country.code.isEmpty() || declared.isEmpty()) {
        reject(QStringLiteral("Not adding to list - Not All attributes' values are available for this entry: "
                             "Name ='%1' and Code = '%2' and OpCount ='%3'")
                  .arg(country.name, country.code, declared));
        return;
    }
    if (childCount(entry) != leadingNumber(declared)) {
        reject(QStringLiteral("Not adding to list - Operator Count do not match for this country: ") + country.name);
        return;
    }
    for (QDomNode sub = entry.firstChild(); !sub.isNull(); sub = sub.nextSibling()) {
        GSMOperator op{attribute(sub, kOperatorName), attribute(sub, kCode)};
        if (op.name.isEmpty() || op.code.isEmpty()) {
            reject(QStringLiteral("Not adding to list - Missing attribute values for this sub entry: "
                                 "Name ='%1' and Code = '%2'")
                      .arg(op.name, op.code));
            continue;
        }
        country.operators.append(std::move(op));
    }
    if (country.operators.isEmpty()) {
        reject(QStringLiteral("Not adding to list - No Operators for this country: ") + country.name);
        return;
    }
    m_countries.append(std::move(country));
}

bool GSMOpList::FillCountries(QList<GSMChoice> &list) const
{
    if (!m_loaded)
        return false;
    list.clear();
    list.reserve(m_countries.size());
    for (const GSMCountry &country : m_countries)
        list.append({country.name, country.code});
    return true;
}

bool GSMOpList::FillOperators(const QString &countryCode, QList<GSMChoice> &list) const
{
    if (!m_loaded)
        return false;
    list.clear();
    const auto country = std::find_if(m_countries.cbegin(), m_countries.cend(),
                                      [&](const GSMCountry &c) { return c.code == countryCode; });
    if (country == m_countries.cend())
        return false;
    for (const GSMOperator &op : country->operators)
        list.append({op.name, op.code});
    return true;
}
