#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CountryNames;
class ProviderCatalog;

// The content of gsm.xml: one country entry per country with at least one GSM network
// (name in English, code its ISO 3166 alpha-2 code) and one operator entry per provider and
// network id, named after the provider, with " (MCC MNC)" added where the name would repeat
// within the country, and coded "MCC MNC". A country the ISO list lacks keeps the name the
// provider data gives it.
//
// Pakistan keeps the codes the send job turns into network codes itself: the country is
// coded "Pakistan", Mobilink "Mobilink" and Ufone "U-Fone".
class GsmXmlDocument
{
public:
    struct Operator {
        QString name;
        QString code;
    };
    struct Country {
        QString name;
        QString code;
        QList<Operator> operators;
    };

    GsmXmlDocument(const ProviderCatalog &catalog, const CountryNames &names);

    const QList<Country> &countries() const { return m_countries; }
    // What the data lacked: Pakistan's operators with fixed codes.
    QStringList warnings() const { return m_warnings; }

    // Writes the document with its declared counts, replacing path atomically. False, with
    // the reason in error, when it cannot be written.
    bool write(const QString &path, QString *error) const;

private:
    void checkFixedCodes();

    QList<Country> m_countries;
    QStringList m_warnings;
};
