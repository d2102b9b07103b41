#pragma once

#include <QHash>
#include <QString>

// English country names by ISO 3166 alpha-2 code, read from iso-codes' iso_3166-1.json.
class CountryNames
{
public:
    // Reads the file; false, with errorString(), when it cannot be read or holds no names.
    bool read(const QString &path);

    // The name for an upper-case alpha-2 code; empty when the code is unknown.
    QString name(const QString &alpha2) const { return m_names.value(alpha2); }

    QString errorString() const { return m_error; }

private:
    QHash<QString, QString> m_names;
    QString m_error;
};
