#pragma once

#include "platform/registry/RegistryKey.h"

#include <QString>

// The key chain that leads to the installation entry of a product: the family key
// "SOFTWARE\Corvisk\Tamsel", the product key "<product>\<version>" below it and a section
// below that. Each stage opens (creating when missing, where the store allows) the key
// below and closes the one above, so at most one of family and product is open at a time.
class AppRegistryKey
{
public:
    // Opens the family key; true when it is open.
    bool OpenFamilyKey();
    // Opens "<product>\<version>" below the open family key and closes the family key in
    // every case; true when the product key is open.
    bool OpenProductKey(const QString &product, const QString &version);
    // Opens the section below the open product key and closes the product key; returns the
    // open section, or nullptr.
    const RegistryKey *OpenSection(const QString &name);
    // The string value of the open section, or the empty string when it is missing, not a
    // plain string or longer than 399 characters.
    QString ReadString(const QString &name) const;
    // Closes the section; ReadString then gives the empty string.
    void CloseSection();

    // The product name and version last given to OpenProductKey.
    QString productName() const { return m_product; }
    QString productVersion() const { return m_version; }

private:
    RegistryKey m_family;
    RegistryKey m_productKey;
    RegistryKey m_section;
    QString m_product;
    QString m_version;
};
