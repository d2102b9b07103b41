/*
 * Walks down to a registry section one level per call, in the order family, product, section. A
 * stage that fails leaves its key closed, so the next one fails too.
 */
#include "shared/AppRegistryKey.h"

namespace {

// The caller's buffer for a value, terminator included.
constexpr qsizetype kValueBufferChars = 400;

} // namespace

bool AppRegistryKey::OpenFamilyKey()
{
    m_family = RegistryKey::createMachineKey(QStringLiteral("SOFTWARE\\Corvisk\\Tamsel"));
    return m_family.isOpen();
}

bool AppRegistryKey::OpenProductKey(const QString &product, const QString &version)
{
    m_product = product;
    m_version = version;
    // A closed family key gives an empty key here, which also replaces a product key left from an
    // earlier call.
    m_productKey = m_family.isOpen() ? m_family.createSubKey(product + QLatin1Char('\\') + version) : RegistryKey();
    m_family.close();
    return m_productKey.isOpen();
}

const RegistryKey *AppRegistryKey::OpenSection(const QString &name)
{
    if (!m_productKey.isOpen())
        return nullptr;
    m_section = m_productKey.createSubKey(name);
    if (!m_section.isOpen())
        return nullptr;
    m_productKey.close();
    // Points at a member, so it must not outlive this object.
    return &m_section;
}

QString AppRegistryKey::ReadString(const QString &name) const
{
    QString value;
    if (m_section.queryString(name, &value, kValueBufferChars) != RegistryKey::Status::Ok)
        return {};
    return value;
}

void AppRegistryKey::CloseSection()
{
    m_section.close();
}
