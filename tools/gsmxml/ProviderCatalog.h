#pragma once

#include <QList>
#include <QString>

// The GSM networks of mobile-broadband-provider-info's serviceproviders.xml, country by
// country in file order: every network id of every provider, with the provider's name.
class ProviderCatalog
{
public:
    struct Network {
        QString provider; // the provider's own name (the first one without a language)
        QString mcc;
        QString mnc;
    };
    struct Country {
        QString code; // ISO 3166 alpha-2, upper case
        QString name; // the name the file gives, for codes the ISO list lacks
        QList<Network> networks;
    };

    // Reads the file; false, with errorString(), when it cannot be read or is not
    // well-formed. Network ids that are not three digits and two or three digits are left
    // out, each with a line in warnings().
    bool read(const QString &path);

    const QList<Country> &countries() const { return m_countries; }
    QStringList warnings() const { return m_warnings; }
    QString errorString() const { return m_error; }

private:
    QList<Country> m_countries;
    QStringList m_warnings;
    QString m_error;
};
