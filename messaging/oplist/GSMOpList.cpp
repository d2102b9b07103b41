/*
 * Loads the operator list and answers selection lists from the table it gives. Load() reads the
 * file each time, takes the table from a cache shared by all lists in the process if the bytes are
 * known, and otherwise has GSMListReader build it. The query methods work on that table alone and
 * never touch the file.
 */
#include "messaging/oplist/GSMOpList.h"

#include "messaging/oplist/GSMListReader.h"
#include "shared/InstallPath.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <optional>

namespace {

// The tables read from the last few distinct files in which every entry was accepted, by
// their bytes. Every load still reads the file; only a file whose bytes equal one of them
// skips the reader.
class ParsedLists
{
public:
    static ParsedLists &instance()
    {
        static ParsedLists lists;
        return lists;
    }

    std::optional<GSMTable> find(const QByteArray &bytes) const
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_lists.constFind(bytes);
        if (found == m_lists.cend())
            return std::nullopt;
        // Returned as a copy, made while the lock is held, so the caller's table does not depend
        // on the entry staying in the cache.
        return *found;
    }

    void insert(const QByteArray &bytes, const GSMTable &table)
    {
        const QMutexLocker lock(&m_mutex);
        // A full cache is emptied rather than trimmed: with 4 lists held, the next insert leaves
        // just the new one.
        if (m_lists.size() >= kMaxLists)
            m_lists.clear();
        m_lists.insert(bytes, table);
    }

private:
    static constexpr qsizetype kMaxLists = 4;
    mutable QMutex m_mutex;
    QHash<QByteArray, GSMTable> m_lists;
};

QByteArray readBytes(const QString &path)
{
    // An unreadable or oversized file gives empty bytes, which the reader refuses, so the load
    // fails. The read is bounded as well, in case the file grows after its size was checked.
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

// Starts from an empty table and empties it again on failure, because the reader may have added
// countries before it gave up.
bool GSMOpList::Load()
{
    m_table = GSMTable();
    m_loaded = read();
    if (!m_loaded)
        m_table = GSMTable();
    return m_loaded;
}

bool GSMOpList::read()
{
    const QByteArray bytes = readBytes(m_path);
    // Empty bytes are never found here: only a list that was read successfully is inserted.
    if (const auto parsed = ParsedLists::instance().find(bytes)) {
        m_table = *parsed;
        return true;
    }
    GSMListReader reader(bytes);
    if (!reader.read(m_table))
        return false;
    if (reader.allAccepted()) // a file with rejected entries is read (and traced) each time
        ParsedLists::instance().insert(bytes, m_table);
    return true;
}

// Needs no check of m_loaded, as the table is empty until a load succeeds.
QList<GSMCountry> GSMOpList::countries() const
{
    QList<GSMCountry> countries;
    countries.reserve(m_table.countryCount());
    for (qsizetype i = 0; i < m_table.countryCount(); ++i)
        countries.append(m_table.country(i));
    return countries;
}

bool GSMOpList::FillCountries(QList<GSMChoice> &list) const
{
    if (!m_loaded)
        return false;
    list.clear();
    list.reserve(m_table.countryCount());
    for (qsizetype i = 0; i < m_table.countryCount(); ++i)
        list.append({m_table.countryName(i).toString(), m_table.countryCode(i).toString()});
    return true;
}

// Leaves list untouched when nothing is loaded, but empties it for an unknown code; both return
// false. If two countries share a code, only the first one's operators are listed.
bool GSMOpList::FillOperators(const QString &countryCode, QList<GSMChoice> &list) const
{
    if (!m_loaded)
        return false;
    list.clear();
    for (qsizetype i = 0; i < m_table.countryCount(); ++i) {
        if (m_table.countryCode(i) != countryCode)
            continue;
        for (qsizetype op = 0; op < m_table.operatorCount(i); ++op)
            list.append({m_table.operatorName(i, op).toString(), m_table.operatorCode(i, op).toString()});
        return true;
    }
    return false;
}
