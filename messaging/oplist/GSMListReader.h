#pragma once

#include "messaging/oplist/GSMTable.h"

#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>

// One pass over the bytes of gsm.xml that fills a GSMTable by the rules GSMOpList
// describes, without building a document tree: the bytes are checked by XmlInputCheck,
// then read as a stream, entry by entry, straight into the table.
//
// Child nodes count as a tree would hold them: elements, comments, processing
// instructions, CDATA sections and text that is not white space alone (blanks written as
// character references, and other Unicode spaces, are white space too). A list whose table
// would hold more than kMemoryFactor times the size of the file and kMemorySlack besides
// (only entity references can make it grow so) fails the load.
//
// The rejection texts go to the "vantiro.oplist" debug category only. They are kept until
// the country list is complete, so that a list whose country count differs traces that
// alone, and a country whose operator count differs traces no operator of its own; with
// the category off, none is made.
class GSMListReader
{
public:
    static constexpr qsizetype kMemoryFactor = 3;
    static constexpr qsizetype kMemorySlack = 1 << 20;

    explicit GSMListReader(const QByteArray &bytes);

    // Fills table; false when the load fails (the table is then to be dropped).
    bool read(GSMTable &table);
    // Whether every entry was accepted by the last read.
    bool allAccepted() const { return m_allAccepted; }

private:
    enum class Child { Element, Other, End };

    bool findCountryList();
    bool readCountryList(GSMTable &table);
    bool readCountry(Child child, GSMTable &table);
    void readOperator(Child child, GSMTable &table, QStringList &traces);
    Child nextChild();
    void skipElement(Child child);
    bool withinMemory(const GSMTable &table) const;

    void reject(QStringList &traces, const QString &text);
    static void trace(const QString &text);

    const QByteArray m_bytes;
    QXmlStreamReader m_reader;
    const bool m_tracing;
    bool m_allAccepted = true;
    QStringList m_traces; // the rejections so far, when tracing
};
