/*
 * Builds and reads the packed list: texts go one after another into a shared buffer, and entries
 * refer to them by position and length. The operators of one country are added back to back, so
 * its record needs only the index of the first and a count. The views handed out point into the
 * buffer and hold only until the table changes or is destroyed.
 */
#include "messaging/oplist/GSMTable.h"

const GSMTable::Operator &GSMTable::operatorAt(qsizetype country, qsizetype index) const
{
    // The index counts within the country: with firstOperator 5, index 2 reads entry 7.
    return m_operators[m_countries[country].firstOperator + index];
}

QStringView GSMTable::operatorName(qsizetype country, qsizetype index) const
{
    return text(operatorAt(country, index).name);
}

QStringView GSMTable::operatorCode(qsizetype country, qsizetype index) const
{
    return text(operatorAt(country, index).code);
}

GSMCountry GSMTable::country(qsizetype country) const
{
    GSMCountry record{countryName(country).toString(), countryCode(country).toString(), {}};
    record.operators.reserve(operatorCount(country));
    for (qsizetype i = 0; i < operatorCount(country); ++i)
        record.operators.append({operatorName(country, i).toString(), operatorCode(country, i).toString()});
    return record;
}

GSMTable::Span GSMTable::store(QStringView text)
{
    const Span span{quint32(m_text.size()), quint32(text.size())};
    m_text.append(text);
    return span;
}

void GSMTable::beginCountry(QStringView name, QStringView code)
{
    m_pendingText = m_text.size();
    m_pending.name = store(name);
    m_pending.code = store(code);
    m_pending.firstOperator = quint32(m_operators.size());
}

void GSMTable::addOperator(QStringView name, QStringView code)
{
    const Span storedName = store(name);
    m_operators.append({storedName, store(code)});
}

void GSMTable::endCountry(bool keep)
{
    if (keep) {
        m_pending.operatorCount = quint32(pendingOperators());
        m_countries.append(m_pending);
        return;
    }
    // Cutting both ends back is enough, because nothing is inserted before them while a country is
    // pending.
    m_operators.resize(m_pending.firstOperator);
    m_text.truncate(m_pendingText);
}

qsizetype GSMTable::bytesHeld() const
{
    return m_text.capacity() * qsizetype(sizeof(QChar)) + m_countries.capacity() * qsizetype(sizeof(Country))
           + m_operators.capacity() * qsizetype(sizeof(Operator));
}
