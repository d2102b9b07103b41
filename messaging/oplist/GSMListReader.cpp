/*
 * Turns the bytes of an operator list into table rows in a single forward pass. read() checks the
 * input, moves to the country list and then runs two nested loops, countries and their operators,
 * over one shared stream position. Each handler must therefore leave the stream at the end of the
 * node it was given, or the loop above would take an inner end tag for its own. A rejected entry
 * is left out but still counts towards the declared number.
 */
#include "messaging/oplist/GSMListReader.h"

#include "shared/XmlInputCheck.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>

namespace {

// Debug output is off by default at this level, so the traces appear only when the category is
// switched on.
Q_LOGGING_CATEGORY(lcOpList, "vantiro.oplist", QtInfoMsg)

const QLatin1StringView kCountryList("CountryList");
const QLatin1StringView kNumber("number");
const QLatin1StringView kCountryName("cname");
const QLatin1StringView kCode("code");
const QLatin1StringView kOperatorCount("opcount");
const QLatin1StringView kOperatorName("oname");

// The value of the first attribute whose name is exactly name; empty when there is none.
QStringView attribute(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.qualifiedName() == name)
            return attribute.value();
    }
    // Callers test the result with isEmpty(), so a missing attribute and one with an empty value
    // are treated alike.
    return {};
}

// A declared number: leading white space, an optional sign, then decimal digits up to the
// first other character; no digits is 0. Values beyond the range saturate.
qint64 leadingNumber(QStringView text)
{
    // " +7x" gives 7, "-12" gives -12 and "abc" gives 0. A negative result can never equal a count
    // of children, so such a declaration always fails its check.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // One below a tenth of the maximum, so that the next step, value * 10 + 9 at most, still fits
    // in 64 bits before std::min caps it again.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 10 - 1;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), kLimit);
    return negative ? -value : value;
}

} // namespace

GSMListReader::GSMListReader(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_reader(bytes)
    , m_tracing(lcOpList().isDebugEnabled())
{
}

void GSMListReader::trace(const QString &text)
{
    qCDebug(lcOpList).noquote() << text;
}

// Clears the accepted flag even when tracing is off, since the flag decides whether the caller may
// cache the table.
void GSMListReader::reject(QStringList &traces, const QString &text)
{
    m_allAccepted = false;
    if (m_tracing)
        traces.append(text);
}

bool GSMListReader::read(GSMTable &table)
{
    if (m_bytes.isEmpty() || !XmlInputCheck::problem(m_bytes).isEmpty()) {
        trace(QStringLiteral("XML file Could'nt be loaded"));
        return false;
    }
    if (!findCountryList()) {
        trace(QStringLiteral("Not adding to list - CountryList Not Found"));
        return false;
    }
    return readCountryList(table);
}

// Moves to the first element named exactly "CountryList" below the document element, in
// document order.
bool GSMListReader::findCountryList()
{
    // The document element has depth 1 and its children depth 2, so a document element that is
    // itself named CountryList is not taken. The increment sits before the name test so that every
    // start tag is counted.
    int depth = 0;
    while (!m_reader.atEnd()) {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token == QXmlStreamReader::StartElement && ++depth > 1 && m_reader.qualifiedName() == kCountryList)
            return true;
    }
    return false;
}

bool GSMListReader::readCountryList(GSMTable &table)
{
    const QStringView number = attribute(m_reader.attributes(), kNumber);
    if (number.isEmpty()) {
        trace(QStringLiteral("Not adding to list - TotalCountries is NULL"));
        return false;
    }
    const qint64 declared = leadingNumber(number);
    // Counts rejected entries and non-element nodes too: with number="2", one good country and one
    // comment make 2 and the list loads; with number="1" the same content fails the whole load.
    qint64 children = 0;
    for (Child child = nextChild(); child != Child::End; child = nextChild()) {
        ++children;
        if (!readCountry(child, table))
            return false;
    }
    if (children != declared) {
        trace(QStringLiteral("Not adding to list - Number of Countries Do Not Match"));
        return false;
    }
    for (const QString &text : std::as_const(m_traces))
        trace(text);
    return true;
}

// False when the table outgrew its bound.
bool GSMListReader::readCountry(Child child, GSMTable &table)
{
    // A comment or text node has no attributes, so it takes the same path as an element that lacks
    // them and is rejected.
    const QXmlStreamAttributes attributes = child == Child::Element ? m_reader.attributes() : QXmlStreamAttributes();
    const QStringView name = attribute(attributes, kCountryName);
    const QStringView code = attribute(attributes, kCode);
    const QStringView declared = attribute(attributes, kOperatorCount);
    if (name.isEmpty() || code.isEmpty() || declared.isEmpty()) {
        reject(m_traces, QStringLiteral("Not adding to list - Not All attributes' values are available for this entry: "
                                        "Name ='%1' and Code = '%2' and OpCount ='%3'")
                             .arg(name, code, declared));
        // Passes over the rejected country's content, so that its operators are not counted as
        // countries.
        skipElement(child);
        return true;
    }
    // Name and count are taken out now, because the loop below moves the reader on from this start
    // tag.
    const QString countryName = name.toString();
    const qint64 operatorCount = leadingNumber(declared);
    table.beginCountry(name, code);
    QStringList traces;
    qint64 children = 0;
    for (Child sub = nextChild(); sub != Child::End; sub = nextChild()) {
        ++children;
        readOperator(sub, table, traces);
        // Checked after each child, so a country that expands too far stops the load before its
        // end is reached.
        if (!withinMemory(table))
            return false;
    }
    // A wrong operator count costs only this country, while a wrong country count fails the list.
    // The operators' own traces are dropped with it.
    if (children != operatorCount) {
        table.endCountry(false);
        reject(m_traces, QStringLiteral("Not adding to list - Operator Count do not match for this country: ") + countryName);
        return true;
    }
    m_traces.append(traces);
    // The count can match with nothing to keep: opcount="2" with two operators that both lack a
    // code leaves 0 pending, and the country is dropped.
    const bool keep = table.pendingOperators() > 0;
    table.endCountry(keep);
    if (!keep)
        reject(m_traces, QStringLiteral("Not adding to list - No Operators for this country: ") + countryName);
    return true;
}

void GSMListReader::readOperator(Child child, GSMTable &table, QStringList &traces)
{
    const QXmlStreamAttributes attributes = child == Child::Element ? m_reader.attributes() : QXmlStreamAttributes();
    const QStringView name = attribute(attributes, kOperatorName);
    const QStringView code = attribute(attributes, kCode);
    if (name.isEmpty() || code.isEmpty()) {
        reject(traces, QStringLiteral("Not adding to list - Missing attribute values for this sub entry: "
                                      "Name ='%1' and Code = '%2'")
                           .arg(name, code));
    } else {
        table.addOperator(name, code);
    }
    // Done for accepted operators too: otherwise nextChild() would meet the operator's end tag and
    // end the country early.
    skipElement(child);
}

// The next child node of the current element, or End at its end tag.
GSMListReader::Child GSMListReader::nextChild()
{
    // Also gives End when the input runs out, so the loops of the callers always finish.
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return Child::Element;
        case QXmlStreamReader::Characters:
            // As a tree holds it: text that trims to nothing is no node, a CDATA section is.
            if (!m_reader.isCDATA() && m_reader.text().trimmed().isEmpty())
                continue;
            return Child::Other;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            return Child::Other;
        case QXmlStreamReader::EndElement:
            return Child::End;
        default:
            continue;
        }
    }
    return Child::End;
}

void GSMListReader::skipElement(Child child)
{
    if (child == Child::Element)
        m_reader.skipCurrentElement();
}

bool GSMListReader::withinMemory(const GSMTable &table) const
{
    // A file of 100,000 bytes may fill the table up to 3 * 100,000 + 1,048,576 = 1,348,576 bytes.
    if (table.bytesHeld() <= kMemoryFactor * m_bytes.size() + kMemorySlack)
        return true;
    trace(QStringLiteral("XML file Could'nt be loaded: the list would take more than %1 times the size of the file")
              .arg(kMemoryFactor));
    return false;
}
