#pragma once

#include "messaging/oplist/GSMCountry.h"

#include <QList>
#include <QString>
#include <QStringView>

// The countries and operators of a loaded operator list, packed: every text lies in one
// buffer shared by the whole list, and an entry holds only where its texts lie there, so
// the list takes about as much memory as the attribute values in the file.
//
// A country is built in three steps: beginCountry, addOperator for each of its operators,
// then endCountry, which keeps it or takes back everything added since beginCountry.
class GSMTable
{
public:
    qsizetype countryCount() const { return m_countries.size(); }
    QStringView countryName(qsizetype country) const { return text(m_countries[country].name); }
    QStringView countryCode(qsizetype country) const { return text(m_countries[country].code); }
    qsizetype operatorCount(qsizetype country) const { return m_countries[country].operatorCount; }
    QStringView operatorName(qsizetype country, qsizetype index) const;
    QStringView operatorCode(qsizetype country, qsizetype index) const;
    // The country as a record of the list's data model.
    GSMCountry country(qsizetype country) const;

    void beginCountry(QStringView name, QStringView code);
    void addOperator(QStringView name, QStringView code);
    // The operators added since beginCountry.
    qsizetype pendingOperators() const { return m_operators.size() - m_pending.firstOperator; }
    void endCountry(bool keep);

    // The memory the table holds, counting what its buffers have reserved.
    qsizetype bytesHeld() const;

private:
    struct Span
    {
        quint32 start = 0;
        quint32 length = 0;
    };
    struct Country
    {
        Span name;
        Span code;
        quint32 firstOperator = 0;
        quint32 operatorCount = 0;
    };
    struct Operator
    {
        Span name;
        Span code;
    };

    Span store(QStringView text);
    QStringView text(Span span) const { return QStringView(m_text).mid(span.start, span.length); }
    const Operator &operatorAt(qsizetype country, qsizetype index) const;

    QString m_text;
    QList<Country> m_countries;
    QList<Operator> m_operators;
    Country m_pending;            // the country being built
    qsizetype m_pendingText = 0;  // the size of the text buffer at beginCountry
};
