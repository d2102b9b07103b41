#pragma once

#include "messaging/oplist/GSMChoice.h"
#include "messaging/oplist/GSMCountry.h"
#include "messaging/oplist/GSMTable.h"

#include <QList>
#include <QString>

// The countries and mobile operators of gsm.xml, read for one recipient choice.
//
// Load reads the whole file again and replaces the list. The file must be well-formed XML
// whose first element called exactly "CountryList" below the document element (depth-first,
// document order; the document element itself never counts) declares in its attribute
// "number" how many child nodes it has. Each child node is a country entry with the
// attributes "cname", "code" and "opcount" (the number of its child nodes); each child node
// of a country is an operator entry with "oname" and "code". Element names other than
// "CountryList" are not looked at; child nodes that are not elements count like entries and
// are skipped as entries without attributes. Declared numbers are read as a leading decimal
// integer ("02" and "2 countries" are 2; no digits is 0). Attribute names match exactly (a
// prefixed "x:code" is not "code"); attribute values are taken as they are, never trimmed.
//
// A file that is missing, unreadable, larger than kMaxFileSize, not well-formed, nested
// deeper than XmlInputCheck allows, without a CountryList, without a number or with a
// child count other than the declared one, or whose list would take more memory than
// GSMListReader allows, fails the load: the list is empty and not loaded. Single entries with missing values, an operator count other than
// the declared one or no usable operator are left out, and the load still succeeds. Why
// anything was refused is traced on the "vantiro.oplist" debug category only.
//
// The list is read in one pass into a packed table (GSMTable), never into a document tree.
// Every load reads the file afresh, so a changed file is always seen; the parsed lists of
// the last few files that loaded with every entry accepted are kept for the process, and a
// file whose bytes equal one of them is not parsed again.
class GSMOpList
{
public:
    // Larger files are refused without being parsed.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // The list of the installation's gsm.xml (the installation directory as the registry
    // gives it now).
    GSMOpList();
    // The list of the file at path.
    explicit GSMOpList(const QString &path);

    // Reads the file; see the class comment. Returns whether it loaded.
    bool Load();

    // Replaces list with one choice per country, in file order, and returns true; when not
    // loaded, returns false and leaves list as it is.
    bool FillCountries(QList<GSMChoice> &list) const;
    // Replaces list with the operators of the first country whose code equals countryCode
    // exactly, in file order, and returns true. Not loaded: false, list untouched. No such
    // country: false, list emptied.
    bool FillOperators(const QString &countryCode, QList<GSMChoice> &list) const;

    QString path() const { return m_path; }
    bool isLoaded() const { return m_loaded; }
    // The countries as records, each with its operators, in file order.
    QList<GSMCountry> countries() const;

private:
    bool read();

    QString m_path;
    bool m_loaded = false;
    GSMTable m_table;
};
