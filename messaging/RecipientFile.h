#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The recipients of a bulk send, read from a file: one number per line, or CSV with a
// number column and an optional name column. A first row naming its columns ("number" or
// "phone", "mobile", "msisdn", "to"; and "name") says where they are; without one the
// number is the first column and the name the second. Numbers are checked as the sending
// dialogs check typed ones (blanks removed, digits only); a number given twice is kept
// once, with the first name given. Blank lines are skipped.
class RecipientFile
{
public:
    struct Recipient
    {
        QString number;
        QString name;
    };

    // False with the reasons in `errors` (one per refused line, and for a file that cannot
    // be read or holds no number); nothing is read then.
    bool read(const QString &path, QStringList *errors);

    QList<Recipient> recipients() const { return m_recipients; }
    // How many lines repeated a number already read.
    int duplicates() const { return m_duplicates; }

private:
    bool readLines(const QString &path, const QStringList &lines, QStringList *errors);

    QList<Recipient> m_recipients;
    int m_duplicates = 0;
};
